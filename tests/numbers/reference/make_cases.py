"""Writes the reference table of the number-text tests: random values and
readings of every kind that goes wrong most often, with the texts the model
gives. One case a line: kind, input, expected, separated by tabs."""
import random
import sys

from model import F, decade, fixed, general, hexld, read_real, rnd, significant_digits


def random_value(rng):
    kind = rng.random()
    if kind < 0.3:  # decimals read in, of the calculator's magnitudes
        return read_real('%de%d' % (rng.randint(1, 10 ** rng.randint(1, 20)), rng.randint(-8, 20)))
    if kind < 0.5:  # near a rounding tie: ...5 read in
        digits = rng.randint(1, 18)
        mantissa = rng.randint(10 ** (digits - 1), 10 ** digits - 1) * 10 + 5
        return read_real('%de%d' % (mantissa, rng.randint(-20, 20)))
    if kind < 0.65:  # any bits, any range
        mantissa = rng.getrandbits(64) | (1 << 63)
        return rng.random() < 0.3, rnd(F(mantissa) * F(2) ** (rng.randint(-16445, 16320) - 63))
    if kind < 0.85:  # any bits, moderate range
        mantissa = rng.getrandbits(64) | (1 << 63)
        return rng.random() < 0.3, F(mantissa) * F(2) ** (rng.randint(-90, 130) - 63)
    # a few units in the last place around the switch points
    point = rng.choice([F(1, 100000), F(10) ** 15, F(10) ** 14, F(10) ** 36, F(1), F(10),
                        F(999999999999999) + F(1, 2), F(9999999999999995, 100)])
    value = rnd(point)
    exponent = value.numerator.bit_length() - value.denominator.bit_length()
    return rng.random() < 0.3, rnd(value + rng.randint(-3, 3) * F(2) ** (exponent - 64))


def random_text(rng):
    text = ''.join(rng.choice('0123456789') for _ in range(rng.randint(1, 30)))
    if rng.random() < 0.6:
        at = rng.randint(0, len(text))
        text = text[:at] + '.' + text[at:]
    if rng.random() < 0.5:
        text += 'e%d' % rng.choice([rng.randint(-60, 60), rng.randint(-30, 30), rng.randint(-4960, 4940)])
    if rng.random() < 0.3:
        text = '-' + text
    return text


def main():
    rng = random.Random(20261216)
    out = sys.stdout
    values = 0
    while values < 1200:
        negative, value = random_value(rng)
        if value in (float('inf'), float('-inf')):
            continue
        values += 1
        bits = hexld(negative, value)
        out.write('g\t%s\t%s\n' % (bits, general(value, negative)))
        decimals = rng.choice([3, 4, 0, 15])
        out.write('f%d\t%s\t%s\n' % (decimals, bits, fixed(value, decimals, negative)))
        digits = rng.choice([2, 3])
        out.write('c%d\t%s\t%s\n' % (digits, bits, significant_digits(digits, value, negative)))
    for _ in range(800):
        text = random_text(rng)
        try:
            expected = hexld(*read_real(text))
        except ValueError:
            expected = 'ERR'
        out.write('r\t%s\t%s\n' % (text, expected))


if __name__ == '__main__':
    main()
