"""What Orca said after a step, from its debug log, checked against what the
step must and must not make heard.

Usage: orca_heard.py LOG FIRST_LINE STEP EXPECTATION...; each EXPECTATION is
  +PHRASE  heard at least once,
  =PHRASE  heard exactly once,
  !PHRASE  heard exactly once, and whole: Orca did not stop the speech
           before the phrase was over,
  -PHRASE  never heard,
  <FIRST<THEN  FIRST heard, before THEN is first heard,
a phrase counting only where it is not part of a longer word or number.
Orca takes its time: the check waits until every phrase to be heard has been
(ten seconds at most), then until the log has been still for a second (or
for ORCA_HEARD_STILL seconds: after typing, longer than the window's quiet
time before it says what the results became), and until each phrase to be
heard whole would be over.
Prints what was heard; ends with status 1 and the failures on standard error.

Whether a phrase is heard whole comes from the speech server's own lines in
the log (orca_speech/): when it was handed each phrase and when Orca stopped
the speech. A phrase starts when it is handed over or when the one before it
ends, whichever is later, and lasts its length at Orca's default rate, the
speech server's middle one: about 175 words a minute with espeak-ng, some 17
characters a second, taken as 15 to be on the safe side. A stop before its
end cuts it.
"""
import os
import re
import sys
import time

# "SPEECH OUTPUT: 'text'" then, depending on the release, the voice.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?:\s*voice=\S+)?\s*(?:\{.*\}|ACSS.*|<.*>)?\s*$")
# The speech server's lines: "SILENT SPEECH SERVER: TIME speaks 'text'" or "stops".
SERVER = re.compile(r"SILENT SPEECH SERVER: (\d+\.\d+) (?:speaks '(.*)'|(stops))\s*$")
CHARACTERS_A_SECOND = 15


def spoken(path, first):
    with open(path, encoding="utf-8", errors="replace") as log:
        lines = log.read().splitlines()[first:]
    return [m.group(1) for m in map(SPOKEN.search, lines) if m]


def timeline(path, first):
    """(phrase, start, end, cut) for each phrase handed to the speech server."""
    with open(path, encoding="utf-8", errors="replace") as log:
        lines = log.read().splitlines()[first:]
    said, free = [], 0.0
    for m in map(SERVER.search, lines):
        if not m:
            continue
        when = float(m.group(1))
        if m.group(3):
            # Everything still to be said, or being said, stops.
            for item in said:
                if item[2] > when and not item[3]:
                    item[3] = True
                    item[2] = max(when, item[1])
            free = when
        else:
            start = max(when, free)
            end = start + len(m.group(2)) / CHARACTERS_A_SECOND
            said.append([m.group(2), start, end, False])
            free = end
    return said


def count(phrase, utterances):
    pattern = re.compile(r"(?<![\w.,/])" + re.escape(phrase) + r"(?![\w])")
    return sum(len(pattern.findall(u)) for u in utterances)


def wanted(expectations):
    for kind, phrase in ((e[0], e[1:]) for e in expectations):
        if kind in "+=!":
            yield phrase
        elif kind == "<":
            yield from phrase.split("<", 1)


def wait(path, first, expectations):
    phrases = list(wanted(expectations))
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        utterances = spoken(path, first)
        if all(count(phrase, utterances) for phrase in phrases):
            break
        time.sleep(0.1)
    size, still, enough = -1, 0.0, float(os.environ.get("ORCA_HEARD_STILL", "1"))
    while still < enough and time.monotonic() < deadline + 5:
        time.sleep(0.1)
        now = os.path.getsize(path)
        still = still + 0.1 if now == size else 0.0
        size = now
    # Until each phrase to be heard whole would be over, unless stopped.
    ends = [item[2] for e in expectations if e[0] == "!"
            for item in timeline(path, first) if count(e[1:], [item[0]])]
    while ends and time.monotonic() < max(ends) + 0.2:
        time.sleep(0.1)


def main():
    path, first, step, expectations = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
    wait(path, first, expectations)
    utterances = spoken(path, first)
    print(f"{step}: " + " | ".join(utterances))
    failures = []
    said = timeline(path, first)
    for expectation in expectations:
        kind, phrase = expectation[0], expectation[1:]
        n = count(phrase, utterances)
        if kind == "+" and n == 0:
            failures.append(f"'{phrase}' not heard")
        elif kind in "=!" and n != 1:
            failures.append(f"'{phrase}' heard {n} times, not once")
        elif kind == "-" and n > 0:
            failures.append(f"'{phrase}' heard")
        elif kind == "!":
            cut = [item for item in said if count(phrase, [item[0]]) and item[3]]
            if cut:
                failures.append(f"'{phrase}' stopped {cut[0][2] - cut[0][1]:.2f} s after it began, "
                                f"before its end")
        elif kind == "<":
            before, after = phrase.split("<", 1)
            # Where each is first heard in the transcript, one phrase after another.
            transcript = "\n".join(utterances)
            firsts = [transcript.find(p) if count(p, utterances) else None for p in (before, after)]
            if None in firsts or firsts[0] >= firsts[1]:
                failures.append(f"'{before}' not heard before '{after}'")
    for failure in failures:
        print(f"FAIL ({step}): {failure}", file=sys.stderr)
    sys.exit(1 if failures else 0)


main()
