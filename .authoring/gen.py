#!/usr/bin/env python3
"""Authoring aid for sim/locos/chs4t/chs4t.topo: writes the topology and checks the counts of the
Parts that circuitgen cannot check (trees, feeders, coils). Not part of the build."""
import sys
from collections import defaultdict, Counter

OUT = []          # lines of the .topo
EL = []           # element dicts in declaration order (variant >=396 branch excluded unless flagged)
IDS = {}
GROUP = None
SHEET = 1
IN_VARIANT = None  # None, 'v' (>=396), 'e' (<396)


def emit(s=""):
    OUT.append(s)


def group(name, sheet):
    global GROUP, SHEET
    GROUP, SHEET = name, sheet
    emit("")
    emit(f'group "{name}" sheet={sheet}')


def e(i, parent, *flags, **kw):
    """parent: int, 'root', or ('f', C)."""
    d = dict(id=i, parent=parent, group=GROUP, sheet=kw.get('sheet', SHEET), load=kw.get('load', 0),
             contact=0 if 'open' in flags else 1, make=kw.get('make'), brk=kw.get('brk'),
             click=kw.get('click'), ctl=kw.get('ctl'), ret='ret' in flags, link=kw.get('link', []),
             oneway=kw.get('oneway', []), variant=IN_VARIANT, nodraw='nodraw' in flags)
    if isinstance(d['link'], int):
        d['link'] = [d['link']]
    if isinstance(d['oneway'], int):
        d['oneway'] = [d['oneway']]
    words = [f"e {i:<7}"]
    if parent == 'root':
        words.append("root")
    elif isinstance(parent, tuple):
        words.append(f"follow={parent[1]}")
    else:
        words.append(f"<{parent}")
    if d['load']:
        words.append(f"load={d['load']}")
    if 'open' in flags:
        words.append("open")
    if d['make']:
        words.append(f"make={d['make']}")
    if d['brk']:
        words.append(f"break={d['brk']}")
    if d['click']:
        words.append(f"click={d['click']}")
    if d['ctl']:
        k, pos = d['ctl']
        words.append(f"ctl={k}@" + ",".join(str(p) for p in pos))
    if d['ret']:
        words.append("ret")
    if d['link']:
        words.append("link=" + ",".join(str(x) for x in d['link']))
    if d['oneway']:
        words.append("oneway=" + ",".join(str(x) for x in d['oneway']))
    if 'sheet' in kw:
        words.append(f"sheet={kw['sheet']}")
    for f in flags:
        if f in ('nodraw', 'node', 'bus', 'col'):
            words.append(f)
    if 'sym' in kw:
        words.append(f"sym={kw['sym']}")
    if 'blade' in kw:
        words.append(f"blade={kw['blade']}")
    if 'also' in kw:
        words.append(f"also={kw['also']}")
    if 'text' in kw:
        words.append(f'text="{kw["text"]}"')
    emit(" ".join(words))
    if IN_VARIANT != 'v':
        assert i not in IDS, f"duplicate {i}"
        IDS[i] = d
        EL.append(d)
    return i


def chain(parent, ids, **kw):
    p = parent
    for i in ids:
        e(i, p, **kw)
        p = i
    return p


# ------------------------------------------------------------------------------------------------
# header
emit("# ChS4T (locomotive type 621): circuit elements in declaration order (= table index order),")
emit("# their drawing on the three diagram sheets (power, control, lamp panel), the links, relay")
emit("# timers, the three propagation ranges, the locomotive-number variant, and the terminal pins.")
emit("#")
emit("# Conventions: ids of up to three digits are wires, a device number followed by 0 a consumer,")
emit("# a device number followed by its terminal pair a contact. Every consumer that must carry")
emit("# current has its own return to 999 or returns through a collecting wire (208, 11, 10, 56434,")
emit("# 8504); nothing load-free lies between a breaker and a return.")
emit("")
emit("unit chs4t")
emit('sheet 1 file="sch_chs4t_silov.bmp" size=1504x1588 area=20,43,1496,1579 title="ЧС4Т. Силовая схема"')
emit('sheet 2 file="sch_chs4t_cu.bmp" size=2880x1640 area=15,19,2874,1631 title="ЧС4Т. Схема цепей управления"')
emit('sheet 3 file="sch_pum.bmp" size=984x552 area=28,24,974,545 title="ЧС4Т. Пульт управления машиниста"')
emit("")
emit("wires 100 sheet=1 n=2")
from collections import defaultdict

exec(open(__file__.replace("gen.py", "design.py"), encoding="utf-8").read())

# ------------------------------------------------------------------------------------------------
# statistics
def tree_of(i, memo={}):
    d = IDS[i]
    p = d['parent']
    seen = 0
    while True:
        if p == 'root':
            return ('root', d['id'])
        if isinstance(p, tuple):
            return ('follow', d['id'])
        if p == 100:
            return ('hv', d['id'])
        if p not in IDS:
            return ('undeclared', p)
        d = IDS[p]
        p = d['parent']
        seen += 1
        if seen > 2000:
            return ('cycle', i)


def ancestors(i):
    out = []
    d = IDS[i]
    while True:
        p = d['parent']
        if p == 'root' or isinstance(p, tuple) or p == 100 or p not in IDS:
            return out
        out.append(p)
        d = IDS[p]


def depth(i):
    return len(ancestors(i))


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else None
    els = EL
    n = len(els)
    rep = []
    rep.append(f"elements {n} (1080)")
    loads = Counter(d['load'] for d in els)
    rep.append(f"loads {dict(loads)} (0:853 1:221 5:5 20:1)")
    rep.append(f"contact1 {sum(d['contact'] for d in els)} (747)")
    makes = [d for d in els if d['make']]
    brks = [d for d in els if d['brk']]
    rep.append(f"make {len(makes)} (98) break {len(brks)} (36)")
    coils = Counter([d['make'] for d in makes] + [d['brk'] for d in brks])
    rep.append(f"coils {len(coils)} (81): per count {sorted(Counter(coils.values()).items())} (1:48 2:20 3:11 5:1 8:1)")
    both = sorted(c for c in coils if c in {d['make'] for d in makes} and c in {d['brk'] for d in brks})
    rep.append(f"both kinds {both}")
    rep.append(f"coil 3260 {coils[3260]} (5) 3270 {coils[3270]} (8)")
    nonel = [c for c in coils if c not in IDS]
    rep.append(f"coils not elements {nonel} (7100, 6970)")
    badcoil = [c for c in coils if c in IDS and IDS[c]['load'] != 1]
    rep.append(f"coils with load!=1 {badcoil}")
    rep.append(f"clicks {sum(1 for d in els if d['click'])} (9)")
    ctls = [d for d in els if d['ctl']]
    rep.append(f"control contacts {len(ctls)} (193) controls {len({d['ctl'][0] for d in ctls})} (65)")
    roots = [d['id'] for d in els if d['parent'] == 'root']
    rep.append(f"roots {len(roots)} (23): {roots}")
    # links
    ret = sum(1 for d in els if d['ret']) + EXTRA_LINKS['ret']
    ow = sum(len(d['oneway']) for d in els) + EXTRA_LINKS['oneway']
    tw = sum(len(d['link']) for d in els) + EXTRA_LINKS['link']
    rep.append(f"links ret {ret} (165) oneway {ow} (65) twoway {tw} (132)")
    # groups
    gcount = Counter(d['group'] for d in els)
    glinks = defaultdict(int)
    for d in els:
        glinks[d['group']] += int(d['ret']) + len(d['oneway']) + len(d['link'])
    for k_, v_ in GROUP_LINKS.items():
        glinks[k_] += v_
    for g, c in gcount.items():
        rep.append(f"  group {g}: {c} elements, {glinks[g]} links")
    # trees
    trees = Counter()
    for d in els:
        trees[tree_of(d['id'])] += 1
    rep.append("trees: " + ", ".join(f"{k[1]}:{v}" for k, v in sorted(trees.items(), key=lambda x: -x[1])))
    # feeders of 823
    feeders = [d['id'] for d in els if d['parent'] == 823]
    rep.append(f"feeders {feeders}")
    for f in feeders:
        sub = [d for d in els if f in ancestors(d['id']) or d['id'] == f]
        cons = sum(1 for d in sub if d['load'])
        cts = sorted({d['ctl'][0] for d in sub if d['ctl']})
        cls = sorted({x for d in sub for x in (d['make'], d['brk']) if x})
        bygroup = Counter(d['group'] for d in sub)
        rep.append(f"  {f}: {dict(bygroup)}")
        rep.append(f"  {f}: {len(sub)} el, {cons} cons, ctl {cts}, coils({len(cls)}) {cls}")
    kids = Counter(d['parent'] for d in els if isinstance(d['parent'], int))
    one = sum(1 for d in els if kids[d['id']] == 1)
    rep.append(f"feed exactly one child {one} (608)")
    rep.append("widest " + str(kids.most_common(8)))
    deep = max(els, key=lambda d: depth(d['id']))
    rep.append(f"deepest {deep['id']} {depth(deep['id'])} (3750 at 42); 3750 {depth(3750) if 3750 in IDS else None}")
    consumers = [d for d in els if d['load']]
    own = sum(1 for d in consumers if d['ret'])
    rep.append(f"consumers {len(consumers)} (227) own return {own} (153); load-free returned "
               f"{[d['id'] for d in els if d['ret'] and not d['load']]}")
    undeclared_parents = sorted({d['parent'] for d in els if isinstance(d['parent'], int) and d['parent'] not in IDS and d['parent'] != 100})
    rep.append(f"undeclared parents {undeclared_parents}")
    inf = set()
    for f in feeders:
        inf |= {d['id'] for d in els if f in ancestors(d['id']) or d['id'] == f}
    rest = Counter((d['group'], tree_of(d['id'])[1]) for d in els if d['id'] not in inf)
    rep.append("outside feeders by group/tree: " + str(sorted(rest.items())))
    rep.append(f"wires (<1000) {sum(1 for d in els if d['id'] < 1000)} (304)")
    feeder_sub = set()
    for f in feeders:
        feeder_sub |= {d['id'] for d in els if f in ancestors(d['id']) or d['id'] == f}
    x820 = [d['id'] for d in els if tree_of(d['id']) == ('root', 820) and d['id'] not in feeder_sub]
    rep.append(f"820 outside feeders {len(x820)} (26 incl. base 9): {x820}")
    print("\n".join(rep))
    if out:
        with open(out, "w", encoding="utf-8") as f:
            f.write("\n".join(OUT) + "\n")
