"""Checks that reference_cases.txt is what make_cases.py writes today: a table
edited by hand, or a generator changed without its table, fails here."""
import contextlib
import io
import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
import make_cases  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
generated = io.StringIO()
with contextlib.redirect_stdout(generated):
    make_cases.main()
with open(os.path.join(here, 'reference_cases.txt'), encoding='utf-8', newline='') as table:
    stored = table.read()
if generated.getvalue() == stored:
    sys.exit(0)
new_lines, old_lines = generated.getvalue().splitlines(), stored.splitlines()
for number, (new, old) in enumerate(zip(new_lines, old_lines), start=1):
    if new != old:
        print('line %d differs:\n  generated: %s\n  stored:    %s' % (number, new, old))
        break
else:
    print('generated %d lines, stored %d' % (len(new_lines), len(old_lines)))
sys.exit(1)
