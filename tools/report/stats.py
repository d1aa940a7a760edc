"""Small statistics for the report: intervals for rates and means, quantiles, the level table."""
import math
from collections import Counter

Z95 = 1.959963984540054  # two-sided 95 %


def wilson(successes, trials, z=Z95):
    """The Wilson score interval of a rate: (rate, low, high); all None without trials."""
    if trials <= 0:
        return None, None, None
    p = successes / trials
    z2 = z * z
    centre = (p + z2 / (2 * trials)) / (1 + z2 / trials)
    half = z / (1 + z2 / trials) * math.sqrt(p * (1 - p) / trials + z2 / (4 * trials * trials))
    # At a rate of 0 or 1 the bound meets the rate; rounding must not put it on the wrong side.
    return p, min(p, max(0.0, centre - half)), max(p, min(1.0, centre + half))


def difference_interval(k1, n1, k2, n2, z=Z95):
    """Rate 1 minus rate 2 with Newcombe's interval built from the two Wilson intervals."""
    p1, l1, u1 = wilson(k1, n1, z)
    p2, l2, u2 = wilson(k2, n2, z)
    if p1 is None or p2 is None:
        return None, None, None
    d = p1 - p2
    return d, d - math.hypot(p1 - l1, u2 - p2), d + math.hypot(u1 - p1, p2 - l2)


def trials_for_half_width(half_width, z=Z95):
    """Trials that keep the 95 % interval of any rate within +-half_width (the worst case, p = 0.5)."""
    return math.ceil(z * z * 0.25 / (half_width * half_width))


def mean_interval(values, z=Z95):
    """(mean, low, high) of the mean under the normal approximation; None for no values."""
    return histogram_mean_interval(Counter(values), z)


def histogram_mean_interval(counts, z=Z95):
    """mean_interval of the values a value -> count histogram holds."""
    n = sum(counts.values())
    if n == 0:
        return None, None, None
    m = sum(v * c for v, c in counts.items()) / n
    if n == 1:
        return m, m, m
    sd = math.sqrt(sum(c * (v - m) ** 2 for v, c in counts.items()) / (n - 1))
    half = z * sd / math.sqrt(n)
    return m, m - half, m + half


def histogram_quantile(counts, q):
    """quantile of the values a value -> count histogram holds, without spelling them out."""
    n = sum(counts.values())
    if n == 0:
        return None
    pos = (n - 1) * q
    lo, hi = math.floor(pos), min(math.floor(pos) + 1, n - 1)
    below, at_lo, at_hi = 0, None, None
    for value in sorted(counts):
        below += counts[value]
        if at_lo is None and lo < below:
            at_lo = value
        if hi < below:
            at_hi = value
            break
    return at_lo + (at_hi - at_lo) * (pos - lo)


def quantile(sorted_values, q):
    """Linear interpolation between closest ranks (the common 'type 7' quantile)."""
    if not sorted_values:
        return None
    pos = (len(sorted_values) - 1) * q
    lo = math.floor(pos)
    hi = min(lo + 1, len(sorted_values) - 1)
    return sorted_values[lo] + (sorted_values[hi] - sorted_values[lo]) * (pos - lo)


def level_requirement(level):
    """T(L): the experience needed to leave player level L. The game's own table lives in
    progress/level_table.cpp; this is the same table for the report's arithmetic."""
    level = max(1, level)
    low = (200, 300, 500, 700, 1000, 1200, 1500, 2000)
    if level <= 8:
        return low[level - 1]
    if level <= 24:
        return 2500 + 500 * (level - 9)
    if level <= 33:
        return 11000 + 1000 * (level - 25)
    if level <= 199:
        return 20000
    if level <= 299:
        return 30000
    if level <= 399:
        return 40000
    if level <= 499:
        return 50000
    return 200000


def experience_to_reach(level):
    """Experience a new store (player level 1, nothing earned) needs to reach the level."""
    return sum(level_requirement(l) for l in range(1, level))
