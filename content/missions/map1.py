from lib import Map, Mission
from kinds import *

def build():
    m = Map('map1', 'BUILDING')
    m.texture(0, 'concrete.bmp', 'concrete', (160, 160, 155), (100, 100, 98))
    m.texture(1, 'plaster.bmp', 'plaster', (210, 200, 180), (140, 130, 110))
    m.texture(2, 'tiles.bmp', 'tiles', (190, 190, 200), (90, 90, 100))
    m.texture(3, 'brick.bmp', 'brick', (150, 90, 70), (190, 185, 175))
    m.texture(4, 'wood.bmp', 'wood', (150, 100, 60), (90, 55, 30))
    m.texture(5, 'metal.bmp', 'metal', (130, 135, 140), (80, 85, 90))
    m.texture(6, 'asphalt.bmp', 'asphalt', (70, 70, 75), (40, 40, 45))
    m.comment('courtyard and its wall')
    m.ground(-300, -250, 300, 250, 6)
    m.room(-310, -260, 310, 260, -10, 40, 3, t=10, note='courtyard wall')
    m.comment('the building: two floors, ground 0..30, upper floor 34..64')
    wall = {'s': [(-100, 16, 24), (60, 16, 24)], 'n': [(0, 16, 24)], 'e': [(20, 16, 24)], 'w': [(-40, 16, 24)]}
    m.room(-160, -100, 160, 100, 0, 64, 3, doors=wall, note='outer wall')
    # doors in the upper storey onto the outer world would be a fall; the outer wall is solid above 24
    m.comment('ground floor: tiled floor, a corridor wall along x with three doors')
    m.box(-156, 0, -96, 156, 1, 96, 2, 'tiled floor')
    m.wall_x(-156, 156, 0, 1, 29, 1, doors=[(-110, 14, 24), (0, 14, 24), (110, 14, 24)], note='corridor wall')
    m.wall_z(4, 96, -40, 1, 29, 1, doors=[(50, 14, 24)], note='office partition')
    m.comment('ramp to the upper floor, rising toward +x in the middle of the south hall')
    m.ramp(60, 1, -60, 140, 34, -36, '+x', 2, 1, 'stair ramp')
    m.comment('upper floor slab with the stair hole over the ramp, railings along the hole')
    m.box(-156, 30, -96, 60, 34, 96, 0, 'slab west of the hole')
    m.box(140, 30, -96, 156, 34, 96, 0, 'slab east of the hole (the ramp arrives here)')
    m.box(60, 30, -96, 140, 34, -60, 0, 'slab south of the hole')
    m.box(60, 30, -36, 140, 34, 96, 0, 'slab north of the hole')
    m.box(60, 34, -36, 140, 44, -33, 5, 'railing north of the hole')
    m.box(60, 34, -63, 140, 44, -60, 5, 'railing south of the hole')
    m.comment('upper floor: rooms')
    m.wall_z(-72, 96, 0, 34, 30, 1, doors=[(-20, 14, 24), (60, 14, 24)], note='upper partition')
    m.wall_x(-156, -2, 30, 34, 30, 1, doors=[(-80, 14, 24)], note='upper room wall')
    m.box(-160, 64, -100, 160, 68, 100, 0, 'roof')
    m.comment('furniture: desks and cabinets (cover)')
    for (x, z) in ((-120, 40), (-120, 70), (-80, 40), (-80, 70)):
        m.box(x - 12, 1, z - 6, x + 12, 9, z + 6, 4, 'desk')
    m.box(100, 1, 60, 150, 16, 70, 5, 'cabinets')
    for (x, z) in ((-100, 60), (-60, 60), (40, 10), (100, 40)):
        m.box(x - 10, 34, z - 5, x + 10, 42, z + 5, 4, 'upper desk')
    m.comment('courtyard: parked van, planters, a shed')
    m.box(-250, 0, 140, -190, 22, 170, 5, 'van')
    m.box(200, 0, -200, 260, 8, -190, 0, 'planter')
    m.box(200, 0, 190, 260, 8, 200, 0, 'planter')
    m.box(-260, 0, -200, -240, 12, -160, 4, 'stacked pallets')
    m.room(190, 120, 280, 220, 0, 30, 3, doors={'w': [(170, 14, 24)]}, roof=5, note='shed')
    m.box(-20, 0, 150, 20, 14, 170, 0, 'low wall in the courtyard')
    spots = dict(gate=(0, -220), court_w=(-220, 0), court_e=(230, 0), court_n=(0, 200), court_ne=(240, 90),
                 hall_w=(-120, -40), hall_e=(20, -40), hall_m=(-60, -60), office=(-100, 20), office2=(-120, 85),
                 room_ne=(80, 40), room_n=(20, 80), stair_top=(148, -10, 34), ramp_top=(148, -48, 34), up_w=(-100, -30, 34),
                 up_e=(100, -30, 34), up_ne=(100, 70, 34), up_nw=(-100, 70, 34), up_mid=(-40, 50, 34),
                 shed=(235, 170), van=(-220, 110), stair_foot=(45, -48))
    for k, v in spots.items(): m.spot(k, v[0], v[1], v[2] if len(v) > 2 else 0)
    m.write()

    # --- extermination ---
    ms = Mission(m, 'ext', 'extermination', sky=2)
    ms.story('BUILDING EXTERMINATION',
             'A crew of armed men has taken the two-storey block in the courtyard. Clear the '
             'courtyard and the ground floor, then take the ramp in the south-east hall up and '
             'clear the upper floor.')
    c = Cast(ms)
    ms.patrol('pl', ['gate', 'hall_m', 'hall_w', 'office', 'room_ne', 'stair_foot', 'ramp_top', 'stair_top', 'up_w', 'up_nw', 'up_ne'], 'walk')
    ms.human('player', 'gate', 0, c.prof(26, 0), 'pl_0', player=True)
    c.add('van', 330, 3, 1, ('watch',))
    c.add('hall_e', 180, 12, 1, ('patrol', ['hall_e', 'hall_m', 'hall_w']))
    c.add('office', 0, 38, 1, ('watch',))
    c.add('up_ne', 0, 40, 1, ('watch',))
    extermination(ms, c, 'The upper floor is reached by the ramp in the south-east hall.')
    finish(ms, c); ms.write()

    # --- kill the target ---
    ms = Mission(m, 'kt', 'kill the target', sky=3)
    ms.story('BUILDING: KILL THE TARGET',
             'An arms dealer in a black suit waits on the upper floor of the block (the ring on '
             'the plan), a pistol in his belt. Come in from the west courtyard and kill him; the '
             'guards do not matter once he is down.')
    c = Cast(ms)
    ms.patrol('pl', [(-260, -60), 'hall_w', 'hall_m', 'hall_e', 'stair_foot', 'ramp_top', 'stair_top', 'up_e', 'up_ne', 'up_nw'], 'walk')
    ms.human('player', (-260, -60), 90, c.prof(5, 0), 'pl_0', player=True)
    target = c.add('up_nw', 150, 34, 1, ('patrol', ['up_nw', 'up_mid']), label='target')
    c.add('up_mid', 90, 12, 1, ('follow', 'target'))
    c.add('hall_m', 0, 11, 1, ('patrol', ['hall_m', 'hall_e']))
    c.add('court_e', 270, 35, 1, ('patrol', ['court_e', 'court_ne', 'court_n']))
    kill_target(ms, c, target, 'Kill the dealer in the black suit, upper floor.')
    finish(ms, c); ms.write()

    # --- defend target ---
    ms = Mission(m, 'def', 'defend target', sky=2)
    ms.story('BUILDING: DEFEND TARGET',
             'A witness in a grey suit is hiding with you in the ground-floor office. Raiders are '
             'coming for him from the courtyard. He follows you: keep him behind cover and stop '
             'them all.')
    c = Cast(ms)
    ms.patrol('pl', ['office', 'hall_w', 'hall_m', 'hall_e', 'gate', 'court_e', 'court_n'], 'walk')
    ms.human('player', 'office2', 180, c.prof(39, 0), 'pl_0', player=True)
    # Beside the player, out of the first picture.
    witness = c.add((-145, 85), 180, 15, 0, ('follow', 'player'), label='witness')
    c.add('gate', 0, 12, 1, ('path', ['gate', 'hall_m', 'hall_w'], 'walk', 'hold'), delay=20)
    c.add('court_e', 270, 11, 1, ('path', ['court_e', 'hall_e', 'hall_m'], 'walk', 'hold'), delay=30)
    c.add('court_n', 180, 38, 1, ('patrol', ['court_n', 'van']))
    c.add('up_e', 270, 37, 1, ('path', ['up_e', 'stair_top', 'ramp_top', 'stair_foot', 'hall_e'], 'walk', 'watch'), delay=40)
    defend(ms, c, witness, 'Keep the witness alive until the raiders are down.')
    finish(ms, c); ms.write()
