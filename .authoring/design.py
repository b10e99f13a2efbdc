# The design, executed inside gen.py.
EXTRA_LINKS = {'ret': 0, 'oneway': 0, 'link': 0}
_wire_pool = [w for w in range(101, 999) if w not in (
    100, 200, 201, 202, 203, 204, 205, 208, 211, 212, 322, 330, 331, 332, 335, 338, 340, 342, 345, 347, 348,
    357, 380, 391, 392, 395, 396, 400, 401, 402, 403, 441, 442, 443, 444, 445, 446, 447, 448, 449, 450, 453,
    454, 455, 456, 464, 465, 475, 476, 477, 478, 479, 480, 481, 482, 483, 484, 485, 486, 471, 472, 473,
    541, 542, 543, 544, 545, 546, 547, 548, 552, 553, 588, 612, 634, 651, 652, 656, 678, 800, 806, 822, 823,
    826, 837, 839, 850, 854, 867, 868, 869, 874, 875, 876, 880, 896, 266, 268, 283, 288, 325, 190, 191,
    150, 153, 154, 155, 35, 36, 20, 22, 15, 11, 10, 12, 13, 1, 2, 3, 4, 6, 61, 62, 63, 999)]
_used = set()


NAMED = []


def W():
    """A fresh wire id (the next of NAMED first)."""
    if NAMED:
        w = NAMED.pop(0)
        _used.add(w)
        return w
    while True:
        w = _wire_pool.pop(0)
        if w not in IDS and w not in _used:
            _used.add(w)
            return w


_fill_no = [0]
GROUP_LINKS = defaultdict(int)


def fill(parent, n, cons=0, contacts=(), ret=True, sym='lamp', ids=None):
    """n elements under parent: a chain of wires, the given relay contacts (id, 'make'|'brk', coil) in it,
    and `cons` consumers (own return unless ret is False) at its end."""
    p = parent
    k = n - cons - len(contacts)
    assert k >= 0, (parent, n, cons, contacts)
    for cid, kind, coil in contacts:
        if k > 0:
            p = e(W(), p)
            k -= 1
        if kind == 'make':
            p = e(cid, p, 'open', make=coil)
        else:
            p = e(cid, p, brk=coil)
    while k > 0:
        p = e(W(), p)
        k -= 1
    for j in range(cons):
        cid = ids.pop(0)
        e(cid, p, *(('ret',) if ret else ()), load=1, sym=sym)
    return p


RUNS = defaultdict(list)


_pt = [920012]


def P():
    """A fresh terminal point of a device (a plain closed element)."""
    while _pt[0] in IDS:
        _pt[0] += 100
    v = _pt[0]
    _pt[0] += 100
    return v


def wires(parent, n, points=0, forks=(), last=None, **kw):
    """n plain elements in a chain under parent, the last `points` of them terminal points; the
    elements at the indexes in forks hang on the element two before them."""
    p = parent
    run = []
    for k in range(n):
        par = run[k - 2] if k in forks and k >= 2 else p
        i_ = last if (last and k == n - 1) else (P() if k >= n - points else W())
        p = e(i_, par, **kw)
        run.append(p)
    RUNS[GROUP].append(run)
    return p


def bridge(group_name, oneway, twoway):
    """Redundant links across plain wire runs (no contact between their ends)."""
    pairs = []
    for run in RUNS[group_name]:
        for i in range(0, len(run) - 2):
            pairs.append((run[i], run[i + 2]))
    assert len(pairs) >= oneway + twoway, (group_name, len(pairs), oneway, twoway)
    for a, b in pairs[:oneway]:
        emit(f"oneway {a} {b}")
        EXTRA_LINKS['oneway'] += 1
        GROUP_LINKS[group_name] += 1
    for a, b in pairs[oneway:oneway + twoway]:
        emit(f"link {a} {b}")
        EXTRA_LINKS['link'] += 1
        GROUP_LINKS[group_name] += 1


# ================================================================================================
# Step 2: the power circuits (sheet 1)
group("power circuits", 1)
emit("block 1 from=5650 to=8740")  # placeholder replaced below
OUT.pop()
e(1, 100, blade='both')
e(3112, 1, 'open', ctl=(31, [1]))
e(3113, 1, 'open', 'ret', ctl=(31, [0]))
e(2, 100, blade='both')
e(3212, 2, 'open', ctl=(32, [1]), link=3)
e(3213, 2, 'open', 'ret', ctl=(32, [0]))
e(W(), 3213)
e(3, 3112)
e(6, 3, blade='both')
e(4, 6)
e(15, 4)
e(1540, 15)
for w_ in (201, 202, 203, 204):
    e(w_, 1540)
e(1521, 1540, load=1, sym='rect')
e(35, 1521, 'open', ctl=(35, [1]))
e(20, 35, 'bus')
e(1522, 1540, load=1, sym='rect')
e(36, 1522, 'open', ctl=(36, [1]))
e(22, 36, 'bus')

# The six motor circuits: wire 20 (bogie 1) and 22 (bogie 2).
FW = {1: (61012, 62012, 63012), 2: (612134, 622134, 632134), 3: (612156, 622156, 632156),
      4: (612212, 622212, 632212), 5: (612234, 622234, 632234), 6: (612256, 622256, 632256)}
REACT = {1: 8012, 2: 8034, 3: 8056, 4: 81120, 5: 8134, 6: 8156}


def motor_circuit(c):
    b = 0 if c <= 3 else 1
    k = c if c <= 3 else c - 3
    pre = "" if b == 0 else "1"
    wire = 20 if b == 0 else 22
    start = int(f"{pre}710{k}12")
    end = int(f"{pre}710{k + 3}12")
    base = 4 * (k - 1)
    fa = int(f"{pre}31{base + 1:02d}12")
    ba = int(f"{pre}31{base + 2:02d}32")
    bb = int(f"{pre}31{base + 3:02d}32")
    fb = int(f"{pre}31{base + 4:02d}12")
    motor = 49 + c
    field = motor * 100 + 10
    coils = (6121, 6221, 6321) if b == 0 else (6122, 6222, 6322)
    e(start, wire, blade='closed')
    e(motor, start, sym='motor')
    e(fa, motor, blade='closed')
    e(field, fa, load=1, sym='rect')
    for cid, coil in zip(FW[c], coils):
        e(cid, field, 'open', make=coil)
    e(fb, field, blade='closed')
    e(REACT[c], fb, sym='coil')
    e(end, REACT[c], blade='closed', oneway=11 if b == 0 else 10)
    e(bb, motor, blade='closed', link=field)
    e(ba, field, blade='closed', link=REACT[c])


for c in (1, 2, 3):
    motor_circuit(c)
for c in (4, 5, 6):
    motor_circuit(c)

# Rheostatic braking: the mode contacts the traction step leaves open while motoring.
for b, wire in ((0, 20), (1, 22)):
    pre = "" if b == 0 else "1"
    for k in (1, 2, 3):
        motor = 49 + k + 3 * b
        c1 = e(int(f"{pre}710{6 + k}12"), motor, 'open')
        r = e(int(f"{pre}72{k}0"), c1, sym='rect')
        e(int(f"{pre}71{9 + k:02d}12"), r, 'open')
    # exciter and the traction-side contacts of the mode switch
    x = e(int(f"{pre}711312"), wire, 'open')
    x = e(int(f"{pre}711412"), x, 'open')
    x = e(int(f"{pre}711612"), x, 'open')
    x = e(int(f"{pre}711912"), x, 'open')
    e(int(f"{pre}7240"), x, sym='coil')
    t = e(int(f"{pre}711512"), wire)
    t = e(int(f"{pre}711712"), t)
    t = e(int(f"{pre}711812"), t)
    e(8900 if b == 0 else 8950, t, sym='motor' if b == 0 else 'rect')
# current meters of the bogies
e(8450, 710412, sym='motor')
e(8460, 1710412, sym='motor')
# earth-fault measuring points: current only through a fault on the traction winding
e(190, 20, 'open')
e(8602, 190, load=1, sym='coil', sheet=2)
e(191, 22, 'open')
e(8612, 191, load=1, sym='coil', sheet=2)

# Auxiliary machines behind the contacts of the aux switch 201 (they return through 208).
e(20145, 202, 'open', ctl=(201, [1]))
e(20178, 203, 'open', ctl=(201, [1]))
e(2011011, 204, 'open', ctl=(201, [1]))
w205 = e(205, 20145, 'bus')


def aux_branch(fuse, contacts):
    e(fuse, w205, sym='rect', blade='closed')
    for cid, coil, consumers in contacts:
        e(cid, fuse, 'open', make=coil)
        for cons in consumers:
            e(cons, cid, load=1, sym='motor', oneway=208)


aux_branch(2030, [(323112, 32310, (2390, 2400)), (325112, 32510, (2230,)), (220312, 2203, (2430,))])
aux_branch(2040, [(323212, 32320, (2440, 2450)), (325212, 32520, (2240,)), (220612, 2206, (2480,))])
e(2060, 20178, sym='rect', blade='closed')
e(26212, 2060, 'open', make=2620, click=2)
e(2660, 26212, load=1, sym='rect', oneway=208)
e(2600, 2660, load=1, sym='motor')
e(26234, 2060, 'open', make=2620)
e(2670, 26234, load=1, sym='rect', oneway=208)
e(2610, 2670, load=1, sym='motor')
# the stabiliser, its position indicator and the battery charger
e(2050, 2011011, sym='rect', blade='closed')
e(2760, 2050, load=1)
e(2780, 2760, 'ret', load=1, sym='coil')
e(3550, 2760, load=1)
e(3330, 3550, 'ret', load=1, sym='rect', sheet=2)
e(2711, 2050, 'open', ctl=(271, [0]))
e(2710, 2711, 'ret', load=1, sym='coil')
e(271012, 2050, 'open', make=2710)
e(2716, 271012, oneway=823, blade='both')
e(271034, 2050, brk=2710)
e(W(), 271034)
# transformer, heating and measuring filler on wire 201
fill(201, 20, contacts=[(266012, 'make', 2660), (267012, 'brk', 2670), (453012, 'brk', 4530)])
wires(8450, 20, points=1)
fill201 = wires(203, 20, points=20, last=152912)
bridge("power circuits", 5, 19)

# ---- the LocNum branch on wire 552 and what follows it
emit("variant LocNum>=396")
IN_VARIANT = 'v'
e(26612, 552, 'nodraw')
e(26734, 26612)
emit("line 1 1251,1559 1265,1559 kind=1")
emit("line 1 1255,1563 1255,1554 kind=2")
emit("line 1 1255,1554 1204,1554 kind=2")
e(384256, 26734)
emit("line 1 1204,1554 1190,1554 kind=1")
emit("else")
IN_VARIANT = 'e'
e(25312, 552)
emit("line 1 1251,1559 1265,1559 kind=1")
emit("line 1 1255,1563 1255,1554 kind=2")
emit("line 1 1255,1554 1204,1554 kind=2")
e(384256, 25312)
emit("line 1 1204,1554 1190,1554 kind=1")
emit("end")
IN_VARIANT = None

# ---- the return side of the auxiliary machines and the motor circuits
e(200, 'root', 'ret')
e(20112, 200, 'open', ctl=(201, [1]))
e(208, 20112, 'bus')
e(11, 'root', 'ret')
e(10, 'root', 'ret')
e(12, 'root')
e(63556, fill201)

# ================================================================================================
# Step 3: battery, control bus and its first four feeders (sheet 2)
group("control supply", 2)
e(820, 'root')
e(80734, 820, 'open', ctl=(807, [2]))
e(800, 80734)
e(8010, 800, load=1)
e(806, 8010, 'bus')
e(8710, 806, load=1, sym='rect')
e(8700, 806, load=1, sym='motor')
e(823, 806, 'bus')
emit("line 3 40,36 160,36 kind=2 owner=823")
e(80736, 820, 'open', ctl=(807, [0]))
x = wires(80736, 3, points=3)
e(13, 'root')
# 826: sockets
e(826, 823)
e(827, 826)
# 15010: the safety device supply
e(15010, 823, load=1)
e(15034, 15010, 'open', ctl=(1503, [0]))
e(15056, 15034, 'open', ctl=(1505, [1]))
e(150, 15056, 'ret', load=1, sym='coil')
e(W(), 15034)
# 8140: auxiliary compressor control
e(8140, 823, load=1)
e(808, 8140)
e(80812, 808)
e(8100, 80812, 'ret', load=1, sym='coil')
e(81034, 808, 'open', make=8100)
e(8040, 81034, 'ret', load=1, sym='lamp')
e(45634, 8140, 'open', ctl=(456, [2]))
x = wires(45634, 2)
e(81056, x, 'open', make=8100)
# 8110: auxiliary compressor motor
e(8110, 823, load=1)
e(816, 8110)
e(81012, 816, 'open', make=8100, click=5)
e(817, 81012)
e(8120, 817, 'ret', load=20, sym='motor')

# ================================================================================================
# Step 5: the lamp panel (sheet 3)
emit('output "chs4t_pum.tab"')
group("lamp panel", 3)
e(5650, 823, load=1, blade='both')
e(56056, 5650, 'open', ctl=(560, [1, 2, 3, 4, 5, 6, 7]), blade='closed')
POSC = [56013, 56017, 56021, 56011, 56015, 56019, 56023]
for p in range(1, 8):
    e(POSC[p - 1], 56056, 'open', ctl=(560, [p]), blade='closed')
    e(56200 + 10 * p, POSC[p - 1], 'ret', load=1, sym='lamp')
e(561139, 56210, 'open', ctl=(5611, [1]), blade='closed')
e(5630, 561139, load=1, sym='motor')
e(56412, 5630, 'open', ctl=(564, [0]), blade='closed')
e(561141, 56412, 'open', ctl=(5611, [1]), link=822, blade='closed')
SUF = [43, 56, 78, 91, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35]
ROWFEEDWIRE = [547, 546, 545, 544, 543, 542, 541]
ROWCTL = [5661, 5662, 5663, 5664, 5665, 5666, 5667, 5668, 5669] + [56610 + k for k in range(8)]


def zlamp(r):
    return int(f"563{r}0")


def ylamp(r):
    return int(f"567{r}0")


for r in range(1, 18):
    feed = int(f"5611{SUF[r - 1]}")
    e(feed, ROWFEEDWIRE[r - 1] if r <= 7 else 'root', 'open', ctl=(5611, [1]), blade='closed')
    e(zlamp(r), feed, load=1, sym='lamp', oneway=56434)
    if r == 1:
        e(56434, 'root', 'open', 'ret', ctl=(564, [0]), blade='closed')
    c = ROWCTL[r - 1]
    e(int(f"{c}12"), 56412 if r == 1 else zlamp(r), 'open', ctl=(c, [1]), link=zlamp(r if r == 1 else r - 1),
      blade='closed')
    e(int(f"{c}34"), 56056, 'open', ctl=(c, [1]), blade='closed')
    e(ylamp(r), int(f"{c}34"), 'ret', load=1, sym='lamp')
for k, ctl in enumerate((5612, 5613, 5614, 5615, 5616, 5617)):
    e(int(f"{ctl}39"), 56220 + 10 * k, 'open', ctl=(ctl, [1]), link=5630, blade='closed')
e(561241, 56412, 'open', ctl=(5612, [1]), link=822, blade='closed')
W5612 = [464, 441, 480, 443, 444, 445, 446, 447, 455, 453, 454, 450, 449, 448, 456]
for r in range(1, 16):
    e(int(f"5612{SUF[r - 1]}"), zlamp(r), 'open', ctl=(5612, [1]), link=W5612[r - 1], blade='closed')
e(561341, 56412, 'open', ctl=(5613, [1]), link=357, blade='closed')
W5613 = [330, 332, 335, 338, 345, 347, 340, 342, 348, 3431]
for r in range(1, 11):
    e(int(f"5613{SUF[r - 1]}"), zlamp(r), 'open', ctl=(5613, [1]), link=W5613[r - 1], blade='closed')

exec(open(__file__.replace("gen.py", "design2.py"), encoding="utf-8").read())
