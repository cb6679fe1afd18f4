"""How far apart two courses are, so that the campaign holds no two levels that
play the same.

A course reads as a sequence of piece kinds: flat road (runs of flat road and
checkpoints between them count as one), hills, jumps over a pit, jumps onto a
landing without a pit, kickers, loops, gentle bends, sharp bends and helix
roads. The distance of two courses is the edit distance of their sequences
(each inserted, removed or changed piece costs 1) plus the difference of their
lengths as a share of the longer, weighted by LENGTH_WEIGHT: two courses of the
same pieces whose lengths differ by a quarter are a full edit apart.
"""
import math

# A bend of at least this many degrees reads as a turn of the road, not a drift.
SHARP_BEND = 20.0
LENGTH_WEIGHT = 4.0
# Courses closer than this are near-copies: the same pieces with lengths within a third,
# or one piece apart with lengths within a tenth.
NEAR = 1.5


def piece_token(piece):
    kind = piece[0]
    if kind == "jump":
        return "jump" if piece[3] > 0 else "table"
    if kind == "arc":
        return "bend" if abs(piece[2]) >= SHARP_BEND else "drift"
    return kind


def piece_length(piece):
    kind = piece[0]
    if kind in ("flat", "hill"):
        return piece[1]
    if kind == "jump":
        _, height, length, gap, opts = piece
        return length + gap + opts.get("land", 230)
    if kind == "kicker":
        return piece[3].get("land", 230)
    if kind == "loop":
        return 2 * math.pi * piece[1] + piece[2].get("out", 60.0)
    if kind == "arc":
        return abs(math.radians(piece[2])) * piece[1]
    if kind == "helix":
        return 2 * math.pi * piece[1] * piece[3]
    return 0.0


def signature(course):
    """The course's piece kinds (runs of flat road merged) and its length."""
    tokens = []
    for piece in course:
        if piece[0] == "checkpoint":
            continue
        token = piece_token(piece)
        if token == "flat" and tokens and tokens[-1] == "flat":
            continue
        tokens.append(token)
    return tokens, sum(piece_length(p) for p in course)


def edit_distance(a, b):
    row = list(range(len(b) + 1))
    for i, x in enumerate(a, 1):
        prev, row[0] = row[0], i
        for j, y in enumerate(b, 1):
            prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (x != y))
    return row[len(b)]


def distance(course_a, course_b):
    (ta, la), (tb, lb) = signature(course_a), signature(course_b)
    return edit_distance(ta, tb) + LENGTH_WEIGHT * abs(la - lb) / max(la, lb, 1.0)


def near_copies(courses):
    """Pairs (name, name, distance) of the named courses that lie closer than NEAR."""
    names = list(courses)
    out = []
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            d = distance(courses[a], courses[b])
            if d < NEAR:
                out.append((a, b, d))
    return out
