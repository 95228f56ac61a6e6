import os
from lib import Map, Mission, CONTENT
from kinds import *

def info(name, text):
    d = os.path.join(CONTENT, 'addons', name)
    os.makedirs(d, exist_ok=True)
    open(os.path.join(d, 'addon.txt'), 'w').write(text)

def harbour():
    m = Map('harbour', 'HARBOUR NIGHT', folder='addons')
    # A dark night on the quay: the colours as the night leaves them.
    m.texture(0, 'quay.bmp', 'concrete', (120, 120, 118), (70, 70, 68), dim=0.7)
    m.texture(1, 'water.bmp', 'metal', (30, 60, 90), (10, 25, 45), dim=0.7)
    m.texture(2, 'cont_g.bmp', 'metal', (60, 120, 60), (30, 60, 30), dim=0.7)
    m.texture(3, 'cont_y.bmp', 'metal', (190, 160, 40), (100, 80, 20), dim=0.7)
    m.texture(4, 'brick.bmp', 'brick', (110, 60, 50), (140, 135, 125), dim=0.7)
    m.texture(5, 'wood.bmp', 'wood', (110, 80, 50), (60, 42, 25), dim=0.7)
    m.comment('a quay between the harbour basin (south) and the sheds (north)')
    m.ground(-300, -300, 300, 300, 0)
    m.room(-310, -310, 310, 310, -10, 40, 4, t=10, note='harbour wall')
    m.box(-296, 0, -296, 296, 2, -220, 1, 'water (a low slab you can wade)')
    m.box(-296, 2, -220, 296, 5, -214, 5, 'quay edge timber')
    for (x0, z0, t) in ((-220, -150, 2), (-220, -120, 3), (-100, -60, 2), (40, -150, 3), (40, -150 + 30, 2), (160, -40, 3), (-200, 60, 3), (100, 80, 2)):
        m.box(x0, 0, z0, x0 + 60, 26, z0 + 26, t, 'container')
    m.box(-220, 26, -150, -160, 52, -124, 2, 'container on top')
    m.room(-280, 150, -80, 290, 0, 40, 4, doors={'s': [(-180, 40, 34)]}, roof=4, note='shed')
    m.room(60, 170, 280, 290, 0, 40, 4, doors={'s': [(120, 30, 34)], 'w': [(230, 14, 24)]}, roof=4, note='shed')
    sp = dict(start=(0, -190), quay_w=(-250, -190), quay_e=(250, -190), mid=(0, 0), mid_w=(-150, 20), mid_e=(150, 30), shed1=(-180, 220),
              shed2=(170, 230), north=(0, 130), drum1=(-30, -20), drum2=(120, 0), drum3=(-150, 230))
    for k, v in sp.items(): m.spot(k, v[0], v[1], v[2] if len(v) > 2 else 0)
    m.write()
    info('harbour', 'name HARBOUR NIGHT\ntitle HARBOUR NIGHT destroy\nsky 0\nflags 2\nprop drum height=40 durability=45 lift=7\n')
    ms = Mission(m, 'mission', 'destroy (add-on, own prop)')
    ms.story('HARBOUR NIGHT (add-on)',
             'A dark night on the quay. Smugglers keep fuel drums among the containers to burn '
             'the evidence. With two customs officers, knock over all three drums (shoot them) '
             'before the smugglers can use them.')
    c = Cast(ms)
    ms.patrol('pl', ['quay_w', 'mid_w', 'mid', 'mid_e', 'north', 'shed1', 'shed2'], 'walk')
    ms.human('player', 'quay_w', 90, c.prof(3, 0), 'pl_0', player=True)
    c.add((-265, -200), 90, 9, 0, ('follow', 'player'), label='officer1')
    c.add((-265, -180), 90, 9, 0, ('follow', 'player'), label='officer2')
    for sp, yaw, t, b in (('mid_e', 0, 38, ('patrol', ['mid_e', 'north'])), ('shed1', 0, 12, ('hold',)), ('shed2', 0, 11, ('watch',)),
                          ('quay_e', 90, 35, ('hold',))):
        c.add(sp, yaw, t, 1, b)
    drums = [ms.article('drum%d' % i, 'drum%d' % (i + 1), 12, 0) for i in range(3)]
    destroy(ms, drums, 'Knock over the three fuel drums.')
    finish(ms, c); ms.write()

def temple_jp():
    m = Map('yamadera', 'MOUNTAIN TEMPLE', folder='addons')
    m.texture(0, 'moss.bmp', 'grass', (80, 110, 60), (40, 60, 30))
    m.texture(1, 'stone.bmp', 'stone', (160, 155, 145), (95, 90, 82))
    m.texture(2, 'wood.bmp', 'wood', (120, 60, 40), (70, 35, 20))
    m.texture(3, 'roof.bmp', 'tiles', (70, 70, 80), (40, 40, 48))
    m.ground(-260, -260, 260, 260, 0)
    m.room(-270, -270, 270, 270, -10, 40, 1, t=10, note='stone wall')
    m.comment('the temple hall on a stone base, steps up the front')
    m.box(-120, 0, 40, 120, 9, 200, 1, 'stone base')
    for i in range(3):
        m.box(-30, 0, 40 - 10 * (i + 1), 30, 3 * (3 - i), 40 - 10 * i, 1, 'step')
    m.room(-100, 60, 100, 190, 9, 34, 2, doors={'s': [(0, 30, 26)]}, roof=3, note='hall')
    m.comment('the gate and lanterns')
    m.box(-60, 0, -220, -50, 40, -210, 2, 'gate post'); m.box(50, 0, -220, 60, 40, -210, 2, 'gate post'); m.box(-70, 40, -222, 70, 46, -208, 2, 'gate beam')
    for x in (-100, 100):
        for z in (-120, -40):
            m.box(x - 5, 0, z - 5, x + 5, 16, z + 5, 1, 'stone lantern')
    m.box(150, 0, -150, 210, 24, -100, 2, 'bell house')
    sp = dict(gate=(0, -240), path=(0, -150), court=(0, -60), hall=(0, 120, 9), hall_w=(-60, 150, 9), hall_e=(60, 150, 9), bell=(180, -180),
              west=(-200, 0), east=(200, 0), back=(0, 230))
    for k, v in sp.items(): m.spot(k, v[0], v[1], v[2] if len(v) > 2 else 0)
    m.write()
    info('yamadera', 'name YAMADERA (JP)\ntitle YAMADERA extermination\nsky 5\nflags 0\n')
    ms = Mission(m, 'mission', 'extermination (add-on, Japanese text)')
    ms.encoding = 'cp932'
    ms.brief('山寺　殲滅作戦', '', '夕暮れ、武装集団が山の寺を占拠した。', '仲間二人と境内と本堂の敵をすべて倒せ。', '',
             '本堂へは正面の石段から入れる。', '鐘楼に見張りがいる。', '',
             '装備：デザートイーグルと', '　　　ＳＣＡＲ－Ｈ小銃', '脅威：武装した兵士四人')
    c = Cast(ms)
    ms.patrol('pl', ['west', 'court', 'path', 'bell', 'hall', 'hall_w', 'hall_e', 'back'], 'walk')
    ms.weapon('court', 9, 60)
    ms.human('player', 'west', 90, c.prof(26, 0), 'pl_0', player=True)
    c.add((-215, -15), 90, 3, 0, ('follow', 'player'), label='comrade1')
    c.add((-215, 15), 90, 3, 0, ('follow', 'player'), label='comrade2')
    for sp, yaw, t, b in (('hall_e', 0, 35, ('hold',)), ('hall', 180, 38, ('hold',)), ('bell', 180, 11, ('watch',)),
                          ('back', 0, 12, ('hold',))):
        c.add(sp, yaw, t, 1, b)
    ms.note('messages are CP932 in the files')
    m0 = ms.message('目標：境内の敵をすべて倒せ。')
    m1 = ms.message('鐘楼に見張りがいる。注意せよ。')
    ms.step('caption', 's0a', 's0b', start=0, line=m0)
    ms.step('wait_time', 's0b', 's0c', seconds=6)
    ms.step('caption', 's0c', 'end', line=m1)
    finish(ms, c); ms.write()

def rooftops():
    m = Map('rooftops', 'ROOFTOPS', folder='addons')
    m.texture(0, 'roof.bmp', 'concrete', (120, 118, 115), (70, 68, 66))
    m.texture(1, 'brick.bmp', 'brick', (130, 70, 55), (160, 155, 145))
    m.texture(2, 'metal.bmp', 'metal', (110, 110, 115), (60, 60, 65))
    m.texture(3, 'wood.bmp', 'wood', (130, 95, 60), (75, 52, 30))
    m.comment('four roofs at different heights joined by planks and ramps; the street far below is walled in')
    m.ground(-260, -260, 260, 260, 2, y=-60, depth=10, note='street level (a long way down)')
    m.room(-270, -270, 270, 270, -70, 130, 1, t=10, note='taller buildings around')
    m.box(-250, -60, -250, -20, 0, -20, {'top': 0, 'side': 1, 'bottom': 1}, 'roof A')
    m.box(20, -60, -250, 250, 10, -20, {'top': 0, 'side': 1, 'bottom': 1}, 'roof B (higher)')
    m.box(-250, -60, 20, -20, 20, 250, {'top': 0, 'side': 1, 'bottom': 1}, 'roof C')
    m.box(20, -60, 20, 250, 5, 250, {'top': 0, 'side': 1, 'bottom': 1}, 'roof D')
    m.ramp(-20, 0, -150, 20, 10, -110, '+x', 3, 1, 'plank ramp A to B')
    m.ramp(-150, 0, -20, -110, 20, 20, '+z', 3, 1, 'plank ramp A to C')
    m.box(130, 5, -20, 160, 10, 20, 3, 'plank B to D')
    m.ramp(-20, 5, 120, 20, 20, 160, '-x', 3, 1, 'plank ramp D up to C')
    for (x, z, y) in ((-200, -200, 0), (100, -100, 10), (-100, 150, 20), (200, 200, 5)):
        m.box(x - 12, y, z - 12, x + 12, y + 24, z + 12, 2, 'roof hut')
    sp = dict(a=(-150, -150, 0), a2=(-60, -200, 0), b=(100, -180, 10), b2=(200, -60, 10), c=(-150, 100, 20), c2=(-60, 200, 20), d=(100, 100, 5), d2=(200, 120, 5), exit=(-200, 220, 20))
    for k, v in sp.items(): m.spot(k, v[0], v[1], v[2] if len(v) > 2 else 0)
    m.write()
    info('rooftops', 'name Rooftops\ntitle ROOFTOPS escape\nsky 2\nflags 1\n')
    ms = Mission(m, 'mission', 'escape (add-on)', pictures=('plan', 'routes'))
    ms.story('ROOFTOPS (add-on)',
             'The deal went wrong on roof A. Get across the roofs by the planks to the fire door in '
             'the corner of roof C. Do not fall: the street is far down.')
    c = Cast(ms)
    ms.patrol('pl', [(-235, -235, 0), 'a', 'a2', 'b', 'b2', 'd', 'd2', 'c2', 'exit'], 'run')
    ms.human('player', (-235, -235, 0), 20, c.prof(26, 0), 'pl_0', player=True)
    for sp, yaw, t, b in (('b2', 180, 35, ('hold',)), ('d2', 0, 38, ('watch',)), ('c2', 90, 11, ('hold',)), ('d', 180, 12, ('hold',))):
        c.add(sp, yaw, t, 1, b)
    escape(ms, 'player', 'exit', 'Reach the fire door on roof C.')
    finish(ms, c); ms.write()

def build():
    harbour(); temple_jp(); rooftops()
