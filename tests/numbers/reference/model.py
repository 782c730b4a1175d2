"""An independent model of the calculator's number texts in exact rational
arithmetic (Python fractions), used to make reference_cases.txt:

    python3 make_cases.py > reference_cases.txt

Nothing here runs in the tests; the table it writes does.
"""
import sys; sys.set_int_max_str_digits(0)
from fractions import Fraction as F
import math

EMIN = -16382  # min normal exponent (value 2^EMIN)
def rnd(x):
    """Round rational to extended (64-bit mantissa), ties to even. Returns Fraction or float('inf')."""
    if x == 0: return F(0)
    s = -1 if x < 0 else 1
    a = abs(x)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if F(2)**e > a: e -= 1
    if F(2)**(e+1) <= a: e += 1
    e = max(e, EMIN)
    ulp = F(2)**(e-63)
    m = a/ulp
    fl = m.numerator // m.denominator
    r = m - fl
    if r > F(1,2) or (r == F(1,2) and fl % 2 == 1): fl += 1
    v = fl*ulp
    if v >= F(2)**16384: return float('inf') if s>0 else float('-inf')
    return s*v

def read_real(text, dec='.'):
    t = text.split('\0')[0]
    t = t.strip(''.join(chr(i) for i in range(33)))
    if len(t.encode()) > 255: raise ValueError
    import re
    m = re.fullmatch(r'([+-]?)(\d*)(?:\%s(\d*))?(?:[eE]([+-]?\d+))?' % dec, t)
    if not m or (m.group(2)+ (m.group(3) or '')) == '': raise ValueError
    neg = m.group(1) == '-'
    digits = m.group(2) + (m.group(3) or '')
    decimals = len(m.group(3) or '')
    v = F(0)
    for ch in digits: v = rnd(rnd(v*10) + int(ch))
    ex = int(m.group(4) or 0)
    k = abs(ex - decimals)
    p = F(1)
    for i in range(min(k, 5000)):
        p = rnd(p*10)
        if p == float('inf'): break
    if ex - decimals >= 0:
        if p == float('inf'): raise ValueError
        r = rnd(v*p)
        if r in (float('inf'), float('-inf')): raise ValueError
    else:
        r = F(0) if p == float('inf') else rnd(v/p)
    return (neg, r)

def decade(a):
    # floor(log10(a)) for positive Fraction
    e = len(str(a.numerator)) - len(str(a.denominator))
    while F(10)**e > a: e -= 1
    while F(10)**(e+1) <= a: e += 1
    return e

def round_away(a, scale):
    # a / 10^scale rounded half away from zero (a >= 0)
    y = a / F(10)**scale
    fl = y.numerator // y.denominator
    if y - fl >= F(1,2): fl += 1
    return fl

def raised(a):
    I = F(a.numerator // a.denominator)
    Fr = a - I
    if Fr == 0: return a
    return I + rnd(Fr + Fr / F(2)**63)

def plain(a, D):
    V = raised(a)
    scale = -D
    if V != 0: scale = max(scale, decade(V) - 16)
    R = round_away(V, scale) if V != 0 else 0
    ds = str(R)
    if scale >= 0:
        return (ds + '0'*scale if R else '0'), '0'*D
    f = -scale
    if len(ds) <= f: ds = '0'*(f+1-len(ds)) + ds
    return ds[:len(ds)-f], ds[len(ds)-f:] + '0'*(D-f)

def sig(a, n):
    p = decade(a)
    R = round_away(a, p-n+1)
    if len(str(R)) > n: R //= 10; p += 1
    return str(R), p

T5 = rnd(F(1,100000))

def fixed(x, D, neg):
    a = abs(x)
    sg = '-' if neg else ''
    if a != 0 and sig(a,15)[1] >= 36:
        d, p = sig(a, 17)
        return sg + d[0] + '.' + d[1:] + 'E' + ('-' if p<0 else '+') + '%04d' % abs(p)
    i, f = plain(a, D)
    return sg + i + ('.' + f if D > 0 else '')

def general(x, neg):
    a = abs(x)
    sg = '-' if neg else ''
    if a != 0 and (a < T5 or sig(a,15)[1] >= (14 if neg else 15)):
        d, p = sig(a, 15)
        d = d.rstrip('0') or '0'
        return sg + d[0] + ('.' + d[1:] if len(d)>1 else '') + 'E' + ('-' if p<0 else '') + str(abs(p))
    i, f = plain(a, 15)
    t = i + '.' + f
    if len(i) < 15: t = t[:16]
    t = t.rstrip('0')
    if t.endswith('.'): t = t[:-1]
    return sg + t

def significant_digits(digits, x, neg):
    s = general(x, neg)
    p = 2 if (neg and x != 0) else 1
    if 'E' in s:
        e = s.index('E'); return s[:min(e, p+digits)] + s[e:]
    if len(s) >= p and s[p-1] == '0':
        z = 0
        while p+1+z < len(s) and s[p+1+z] == '0': z += 1
        return s[:p+z+digits+1]
    ie = s.find('.') if '.' in s else len(s)
    return s[:max(p+digits, ie)]

def hexld(neg, v):
    if v == 0: return ('-' if neg else '') + '0x0p+0L'
    a = abs(v)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if F(2)**e > a: e -= 1
    if F(2)**(e+1) <= a: e += 1
    e = max(e, EMIN)
    m = a / F(2)**(e-63)
    assert m.denominator == 1
    return ('-' if neg else '') + '0x%xp%+dL' % (m.numerator, e-63)

def from_hex(h):
    # parse 0xMpE
    neg = h.startswith('-')
    h = h.lstrip('-')
    m, e = h[2:].split('p')
    return neg, F(int(m,16)) * F(2)**int(e)
