from lib import Map, Mission
from kinds import *

def build():
    m = Map('map3', 'DESERT TOWN')
    m.texture(0, 'sand.bmp', 'sand', (220, 190, 130), (170, 140, 90))
    m.texture(1, 'adobe.bmp', 'plaster', (200, 160, 110), (150, 110, 70))
    m.texture(2, 'stone.bmp', 'stone', (190, 170, 140), (110, 95, 75))
    m.texture(3, 'wood.bmp', 'wood', (140, 100, 60), (80, 55, 30))
    m.texture(4, 'brick.bmp', 'brick', (180, 140, 100), (220, 210, 190))
    m.texture(5, 'cloth.bmp', 'tiles', (170, 60, 50), (220, 200, 150))
    m.comment('desert floor and the town wall')
    m.ground(-340, -340, 340, 340, 0)
    m.room(-350, -350, 350, 350, -10, 40, 4, t=14, note='town wall')
    m.comment('the square: a well in the middle, paved')
    m.box(-80, 0, -80, 80, 1, 80, 2, 'paving')
    m.box(-12, 1, -12, 12, 10, 12, 2, 'well')
    m.comment('houses: flat roofs, some reached by ramps')
    houses = [(-280, -280, -160, -180, {'n': [(-220, 14, 24)]}), (-120, -280, 0, -180, {'n': [(-60, 14, 24)], 'e': [(-230, 14, 24)]}),
              (60, -290, 200, -170, {'n': [(130, 14, 24)], 'w': [(-250, 14, 24)]}), (160, -120, 290, -20, {'w': [(-70, 14, 24)]}),
              (170, 60, 290, 180, {'w': [(120, 14, 24)], 's': [(230, 14, 24)]}), (-60, 170, 80, 290, {'s': [(10, 14, 24)]}),
              (-290, 60, -170, 180, {'e': [(75, 14, 24)]}), (-290, -120, -180, -20, {'e': [(-70, 14, 24)], 'n': [(-235, 14, 24)]})]
    for i, (x0, z0, x1, z1, d) in enumerate(houses):
        m.room(x0, z0, x1, z1, 0, 30, 1, doors=d, roof=1, note='house %d' % i)
    m.comment('ramps up onto two roofs')
    m.ramp(205, 0, -170, 235, 34, -120, '+z', 4, 1, 'ramp to the roof of house 3')
    m.ramp(-170, 0, 100, -110, 34, 130, '-x', 4, 1, 'ramp to the roof of house 6')
    m.comment('market stalls: counters and awnings')
    for i, x in enumerate((-200, -140, 110, 160)):
        m.box(x - 20, 0, -5, x + 20, 10, 5, 3, 'stall counter')
        m.box(x - 22, 24, -12, x + 22, 26, 12, 5, 'awning')
        m.box(x - 22, 0, -12, x - 20, 24, -10, 3, 'awning pole')
        m.box(x + 20, 0, 10, x + 22, 24, 12, 3, 'awning pole')
    m.comment('walls and cover in the streets')
    m.box(-40, 0, 110, 40, 12, 118, 4, 'garden wall')
    m.box(100, 0, 100, 140, 16, 130, 3, 'cart')
    m.box(-140, 0, -140, -110, 14, -110, 3, 'crates')
    m.box(280, 0, -300, 320, 20, -240, 2, 'rubble')
    sp = dict(gate=(0, -320), square_s=(0, -100), square_n=(0, 100), square_w=(-100, 0), square_e=(110, 40),
              h0=(-220, -230), h1=(-60, -230), h2=(130, -230), h3=(225, -70), h4=(230, 120), h5=(10, 230), h6=(-230, 120), h7=(-235, -70),
              roof3=(225, -70, 34), roof6=(-230, 150, 34), ramp3=(220, -190), ramp6=(-85, 115), street_e=(310, 0), street_w=(-320, 0),
              street_n=(0, 320), ne=(310, 310), nw=(-310, 310), se=(310, -200), sw=(-320, -320))
    for k, v in sp.items(): m.spot(k, v[0], v[1], v[2] if len(v) > 2 else 0)
    m.write()

    ms = Mission(m, 'ext', 'extermination', sky=1)
    ms.story('DESERT TOWN EXTERMINATION',
             'Insurgents have dug into a small desert town. Clear every street and every house; '
             'their leader, in desert camouflage, holds the north house. The market square is '
             'open ground: keep to the walls.')
    c = Cast(ms)
    ms.patrol('pl', [(30, -320), 'square_s', 'square_w', 'h7', 'square_n', 'h5', 'h4', 'street_e', 'h3', 'h2'], 'walk')
    ms.human('player', (30, -320), 0, c.prof(3, 0), 'pl_0', player=True)
    c.add('h3', 90, 35, 1, ('hold',))
    c.add('h6', 270, 35, 1, ('hold',))
    c.add('square_n', 180, 35, 1, ('patrol', ['square_n', 'square_e']))
    c.add('h0', 0, 17, 1, ('hold',), one_weapon=True)
    c.add('h4', 0, 17, 1, ('hold',), one_weapon=True)
    c.add('h5', 0, 27, 1, ('hold',), one_weapon=True)
    extermination(ms, c)
    finish(ms, c); ms.write()

    ms = Mission(m, 'kt', 'kill the target', sky=5)
    ms.story('DESERT TOWN: KILL THE TARGET',
             'A warlord in desert camouflage visits the north of the town this evening, walking '
             'between the north house, the east house and the square with two guards. Come in '
             'from the south-west and kill him.')
    c = Cast(ms)
    ms.patrol('pl', ['sw', 'h7', 'square_w', 'square_n', 'h5'], 'walk')
    ms.human('player', 'sw', 0, c.prof(26, 0), 'pl_0', player=True)
    boss = c.add('h5', 180, 27, 1, ('patrol', ['h5', 'h4', 'square_n']), label='warlord', one_weapon=True)
    c.add((30, 230), 180, 17, 1, ('follow', 'warlord'), one_weapon=True)
    c.add((-10, 250), 180, 12, 1, ('follow', 'warlord'))
    c.add('h6', 90, 35, 1, ('hold',))
    c.add('street_e', 270, 35, 1, ('hold',))
    kill_target(ms, c, boss, 'Kill the warlord near the north house.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'def', 'defend target', sky=2)
    ms.story('DESERT TOWN: DEFEND TARGET',
             'A doctor in a red blouse runs a clinic in the west house. Tonight raiders will come '
             'for her from the north and the east. She follows you: keep her out of the line of '
             'fire.')
    c = Cast(ms)
    ms.patrol('pl', ['h6', 'square_w', 'square_n', 'square_e', 'square_s'], 'walk')
    ms.human('player', 'h6', 128, c.prof(26, 0), 'pl_0', player=True)
    doc = c.add((-250, 100), 90, 18, 0, ('follow', 'player'), label='doctor')
    c.add('ne', 180, 17, 1, ('path', ['ne', 'square_n', 'h6'], 'walk', 'hold'), one_weapon=True, delay=25)
    c.add('street_n', 180, 35, 1, ('path', ['street_n', 'h5', 'square_n'], 'run', 'hold'), delay=20)
    c.add('se', 270, 35, 1, ('path', ['se', 'h3', 'square_e'], 'walk', 'hold'), delay=35)
    c.add('h4', 270, 12, 1, ('hold',))
    defend(ms, c, doc, 'Keep the doctor alive. She follows you.')
    finish(ms, c); ms.write()
