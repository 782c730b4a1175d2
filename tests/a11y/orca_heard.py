"""What Orca said after a step, from its debug log, checked against what the
step must and must not make heard.

Usage: orca_heard.py LOG FIRST_LINE STEP EXPECTATION...; each EXPECTATION is
  +PHRASE  heard at least once,
  =PHRASE  heard exactly once,
  -PHRASE  never heard,
a phrase counting only where it is not part of a longer word or number.
Orca takes its time: the check waits until every phrase to be heard has been
(ten seconds at most), then until the log has been still for a second.
Prints what was heard; ends with status 1 and the failures on standard error.
"""
import os
import re
import sys
import time

# "SPEECH OUTPUT: 'text'" then, depending on the release, the voice.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?:\s*voice=\S+)?\s*(?:\{.*\}|ACSS.*|<.*>)?\s*$")


def spoken(path, first):
    with open(path, encoding="utf-8", errors="replace") as log:
        lines = log.read().splitlines()[first:]
    return [m.group(1) for m in map(SPOKEN.search, lines) if m]


def count(phrase, utterances):
    pattern = re.compile(r"(?<![\w.,/])" + re.escape(phrase) + r"(?![\w])")
    return sum(len(pattern.findall(u)) for u in utterances)


def wait(path, first, expectations):
    wanted = [e[1:] for e in expectations if e[0] in "+="]
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        utterances = spoken(path, first)
        if all(count(phrase, utterances) for phrase in wanted):
            break
        time.sleep(0.1)
    size, still = -1, 0.0
    while still < 1.0 and time.monotonic() < deadline + 5:
        time.sleep(0.1)
        now = os.path.getsize(path)
        still = still + 0.1 if now == size else 0.0
        size = now


def main():
    path, first, step, expectations = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
    wait(path, first, expectations)
    utterances = spoken(path, first)
    print(f"{step}: " + " | ".join(utterances))
    failures = []
    for expectation in expectations:
        kind, phrase = expectation[0], expectation[1:]
        n = count(phrase, utterances)
        if kind == "+" and n == 0:
            failures.append(f"'{phrase}' not heard")
        elif kind == "=" and n != 1:
            failures.append(f"'{phrase}' heard {n} times, not once")
        elif kind == "-" and n > 0:
            failures.append(f"'{phrase}' heard")
    for failure in failures:
        print(f"FAIL ({step}): {failure}", file=sys.stderr)
    sys.exit(1 if failures else 0)


main()
