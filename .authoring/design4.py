# Feeders 4100, 4050, 5350 and 3150 (step 8), executed inside gen.py.
_relay_no = [1]


def relay(coil, coil_parent, contacts, sym='coil'):
    """A relay: its coil on coil_parent (own return), then its contacts (id, parent, 'make'|'brk', extra kw)."""
    e(coil, coil_parent, 'ret', load=1, sym=sym)
    for c in contacts:
        cid, par, kind = c[:3]
        kw = c[3] if len(c) > 3 else {}
        if kind == 'make':
            e(cid, par, 'open', make=coil, **kw)
        else:
            e(cid, par, brk=coil, **kw)


# ---- 4100: the compressor contactors under the governor (2) or without it (3)
e(43012, 4100)
e(41834, 43012, 'open', ctl=(418, [2]))
e(2203, 41834, 'ret', load=1, sym='coil')
e(42034, 43012, 'open', ctl=(420, [2]))
e(2206, 42034, 'ret', load=1, sym='coil')
e(41812, 4100, 'open', ctl=(418, [3]), link=2203)
e(42012, 4100, 'open', ctl=(420, [3]), link=2206)

# ---- 4050: fans, louvres, oil pumps, the fan supervision relay
e(4050, 823, load=1)
e(405, 4050)
e(4070, 405, load=1)
e(552, 4070, 'bus')
e(588, 384256, sheet=2)
e(4240, 588, 'ret', load=1, sym='lamp', sheet=2)
e(41434, 552, 'open', ctl=(414, [1, 2]))
w554 = e(W(), 41434, 'bus')
e(3270, w554, 'ret', load=1, sym='coil')
x = chain(w554, [211, 212])
x = e(39012, x)
e(327012, x, 'open', make=3270)
w555 = e(W(), 327012, 'bus')
for coil in (32310, 32320, 32510, 32520):
    e(coil, w555, 'ret', load=1, sym='coil')
# fan supervision: without line voltage, or with both traction-motor fans blowing
w553 = e(W(), w554)
e(343012, w553, 'open', make=3430)
w556 = e(W(), 851134)
e(3710, w556, 'ret', load=1, sym='coil')
e(319189, w553)
w557 = e(W(), 319189)
e(319289, w557, link=w556)
# louvres
e(42612, 552, 'open', ctl=(426, [1, 2]))
e(4520, 42612, 'ret', load=1, sym='coil')
e(45212, 552, 'open', make=4520)
e(4530, 45212, 'ret', load=1, sym='motor')
e(42634, 552, 'open', ctl=(426, [2]))
e(45234, 42634, 'open', make=4520)
# oil pumps
e(2620, 552, 'ret', load=1, sym='coil')
# compressor-off lamps and the compressors' relays
e(41856, 552, 'open', ctl=(418, [0]))
e(4390, 41856, load=1, sym='lamp')
e(44712, 4390, 'ret')
e(42056, 552, 'open', ctl=(420, [0]))
e(4480, 42056, load=1, sym='lamp')
e(44612, 4480, 'ret')
e(41412, 552, 'open', ctl=(414, [2]))
x = e(W(), 41412)
relay(4410, x, [])
relay(4420, x, [])
e(4110, 405, load=1)
x = e(W(), 4110, 'bus')
relay(4060, x, [(40612, x, 'make', {'click': 2})])
e(4380, 40612, 'ret', load=1, sym='lamp')
e(40634, 'root', 'open', make=4060)

relay(3570, x, [])
e(71012, x, 'open', make=7100)
# ---- 4050 continued: heaters of the compressors, the relays of the controller's interlocks
x = e(W(), 552)
e(4120, x, 'ret', load=5, sym='rect')
x = e(W(), 552)
e(4130, x, 'ret', load=5, sym='rect')
x = e(W(), 552, 'bus')
for coil in (3300, 3310, 3320, 3340, 3350, 3370, 3390):
    y = e(W(), x)
    e(coil, y, 'ret', load=1, sym='coil')
x = e(W(), 552)
for cid, kind, coil in ((327034, 'make', 3270), (327056, 'brk', 3270), (327078, 'brk', 3270),
                         (357012, 'brk', 3570), (441012, 'brk', 4410), (442012, 'brk', 4420)):
    x = e(W(), x)
    x = e(cid, x, 'open', make=coil) if kind == 'make' else e(cid, x, brk=coil)
FILL_4050 = x
for _ in range(3):
    e(W(), 552)
NAMED[:] = [464, 443, 444, 445, 446, 447, 455]
wires(FILL_4050, 14, points=7, forks=(3, 7))
NAMED[:] = [453, 454, 450, 449, 448, 456]
wires(405, 13, points=7)


# ---- 5350: whistle and horn valves
e(5350, 823, load=1)
e(535, 5350)
e(5400, 535, load=1, sym='coil')
e(53612, 5400, 'open', 'ret', ctl=(536, [1]))
e(53812, 5350, 'open', ctl=(538, [1]))
e(537, 53812)
e(5411, 537, 'ret', load=1, sym='coil')
e(W(), 5350)

exec(open(__file__.replace("gen.py", "design5.py"), encoding="utf-8").read())
