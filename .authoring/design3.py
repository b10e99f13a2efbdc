# Step 8: the rest of bus 822, feeders 4100, 4050, 5350, 3150 (executed inside gen.py).
group("control circuits", 2)
e(4100, 823, load=1)
# ---- the rest of bus 822
for w_, par in ((547, 822), (546, 822), (545, 822), (544, 442), (543, 822), (542, 822), (541, 822)):
    e(w_, par)
# protection: the followers of the power sheet and their latched second relays
for follower, followed, wire, coil, first, second, latch in (
        (1517, 15, 850, 81, 8112, 82, 8212), (1518, 15, 854, 91, 9112, 92, 9212),
        (15215, 20, 839, 1451, 145112, 1452, 145212), (15226, 22, 837, 1461, 146112, 1462, 146212)):
    e(follower, ('f', followed), sheet=1)
    e(wire, follower)
    e(coil, wire, 'ret', load=1, sym='coil')
for first, coil1, second in ((8112, 81, 82), (9112, 91, 92), (145112, 1451, 1452), (146112, 1461, 1462)):
    e(first, 822, 'open', make=coil1)
    e(second, first, 'ret', load=1, sym='coil', oneway=8504)
# overcurrent relays of the six wheelsets, latched by their repeater relays
OVER = [(250112, 867, 2521), (260112, 868, 2621), (270112, 869, 2721),
        (270212, 874, 2722), (260212, 875, 2622), (250212, 876, 2522)]
for relay, wire, coil in OVER:
    e(relay, 822, 'open')
    e(wire, relay, oneway=8504)
    e(coil, wire, 'ret', load=1, sym='coil')
e(85000, 822, 'open', ctl=(850, [0]))
for latch, coil in ((8212, 82), (9212, 92), (145212, 1452), (146212, 1462)):
    e(latch, 85000, 'open', make=coil, link=coil)
for relay, wire, coil in OVER:
    e(int(f"{coil}12"), 85000, 'open', make=coil, link=wire)
# supply monitoring, line-voltage, earth-fault and overvoltage relays
e(8501, 822)
e(278012, 822, 'open', make=2780)
e(85234, 8501, 'open', make=8520)
e(862, 85234)
e(8880, 862, 'ret', load=1, sym='lamp')

e(851112, 8501, 'open', make=8511)
e(853, 851112)
e(860212, 853, 'open')
e(8520, 860212, 'ret', load=1, sym='coil')
e(861212, 853, 'open', link=8520)
e(851334, 8501, 'open', make=8513)
e(831, 851334)
e(8890, 831, 'ret', load=1, sym='lamp')
e(8514, 849, 'ret', load=1, sym='coil')
e(2712, 8501, 'open')
e(8513, 2712, 'ret', load=1, sym='coil')


e(851434, 8501, brk=8514)
e(8512, 851434, 'ret', load=1, sym='coil')
e(851212, 85000, 'open', make=8512, link=8512)
e(8441, 85234)
e(8440, 8441, 'ret', load=1, sym='coil', oneway=8504)
e(84412, 85000, 'open', make=8440, link=8440)
emit("oneway 8501 8511")
EXTRA_LINKS['oneway'] += 1
GROUP_LINKS["control circuits"] += 1
e(8504, 'root', oneway=8520)
e(W(), 80736)
e(8511, 'root', 'ret', load=1, sym='coil')

e(851134, 8501, brk=8511)
e(3430, 851134, 'ret', load=1, sym='coil')

exec(open(__file__.replace("gen.py", "design4.py"), encoding="utf-8").read())
