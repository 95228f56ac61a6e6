from lib import Map, Mission
from kinds import *

def build():
    m = Map('map8', 'URBAN')
    m.texture(0, 'asphalt.bmp', 'asphalt', (75, 75, 80), (40, 40, 44))
    m.texture(1, 'pavement.bmp', 'tiles', (175, 170, 160), (110, 105, 95))
    m.texture(2, 'brick.bmp', 'brick', (150, 75, 55), (185, 180, 170))
    m.texture(3, 'plaster.bmp', 'plaster', (215, 205, 180), (150, 140, 115))
    m.texture(4, 'concrete.bmp', 'concrete', (160, 160, 162), (100, 100, 104))
    m.texture(5, 'glass.bmp', 'panel', (110, 150, 180), (60, 80, 100))
    m.texture(6, 'car.bmp', 'metal', (160, 40, 40), (80, 20, 20))
    m.texture(7, 'car2.bmp', 'metal', (60, 90, 150), (30, 45, 80))
    m.texture(8, 'grass.bmp', 'grass', (80, 130, 60), (40, 75, 30))
    m.comment('streets, and the tall buildings that close the city off at the edges')
    m.ground(-400, -400, 400, 400, 0)
    m.room(-410, -410, 410, 410, -10, 90, 4, t=20, note='edge of the city')
    blocks = {(-1, -1): ('solid', 2), (0, -1): ('shop', 3), (1, -1): ('solid', 5), (-1, 0): ('solid', 3), (1, 0): ('station', 4),
              (-1, 1): ('flats', 2), (0, 1): ('solid', 5), (1, 1): ('solid', 2)}
    for (bx, bz), (kind, tex) in sorted(blocks.items()):
        cx, cz = bx * 260, bz * 260
        m.comment('city block %d,%d: %s' % (bx, bz, kind))
        m.box(cx - 90, 0, cz - 90, cx + 90, 2, cz + 90, 1, 'sidewalk')
        if kind == 'solid':
            m.box(cx - 70, 2, cz - 70, cx + 70, 70 + 10 * ((bx + bz) % 2), cz + 70, {'top': 4, 'side': tex, 'bottom': 4}, 'building')
            m.box(cx - 90, 2, cz + 20, cx - 70, 10, cz + 40, 8, 'planter') if bx == -1 else None
        elif kind == 'shop':
            m.room(cx - 70, cz - 70, cx + 70, cz + 70, 2, 40, tex, doors={'n': [(cx, 20, 26)], 'e': [(cz - 30, 14, 26)]}, roof=4, note='shop')
            m.box(cx - 50, 2, cz - 20, cx + 30, 12, cz - 10, 3, 'shop counter')
            m.box(cx - 66, 2, cz - 66, cx - 20, 22, cz - 56, 5, 'shelves')
        elif kind == 'station':
            m.room(cx - 70, cz - 70, cx + 70, cz + 70, 2, 40, tex, doors={'w': [(cz, 20, 26)], 's': [(cx + 30, 14, 26)]}, roof=4, note='police station')
            m.wall_x(cx - 66, cx + 66, cz + 20, 2, 38, tex, doors=[(cx - 20, 14, 26)], note='station inner wall')
            m.box(cx - 40, 2, cz - 40, cx, 12, cz - 30, 3, 'front desk')
        elif kind == 'flats':
            m.room(cx - 70, cz - 70, cx + 70, cz + 70, 2, 70, tex, doors={'s': [(cx + 20, 16, 26)], 'e': [(cz, 14, 26)]}, roof=4, note='block of flats')
            m.box(cx - 66, 34, cz - 66, cx + 66, 38, cz - 10, 4, 'first floor')
            m.ramp(cx - 66, 2, cz - 10, cx + 14, 38, cz + 20, '-x', 4, 1, 'stairs to the first floor, along its north edge')
            m.box(cx - 30, 38, cz - 66, cx - 26, 66, cz - 20, tex, 'first floor partition')
    m.comment('the plaza in the middle: lawn, fountain, benches')
    m.box(-90, 0, -90, 90, 2, 90, 8, 'lawn')
    m.box(-20, 2, -20, 20, 10, 20, 4, 'fountain')
    m.box(-60, 2, 50, -30, 7, 58, 3, 'bench'); m.box(30, 2, -58, 60, 7, -50, 3, 'bench')
    m.box(50, 2, 40, 56, 14, 80, 4, 'low wall')
    m.comment('cars and a bus stop')
    for (x0, z0, x1, z1, t) in ((-180, -330, -160, -290, 6), (120, -180, 160, -160, 7), (-330, 140, -310, 180, 7), (170, 120, 190, 160, 6),
                                (-150, 160, -110, 180, 6), (300, 120, 320, 160, 7), (-90, -150, -50, -130, 7), (-160, -40, -140, 0, 6)):
        m.box(x0, 0, z0, x1, 14, z1, t, 'car')
    m.box(100, 0, 100, 108, 24, 140, 5, 'bus shelter')
    sp = dict(s_gate=(130, -370), plaza=(0, -60), plaza_n=(0, 70), plaza_w=(-70, 0), plaza_e=(75, 0), shop_in=(0, -230), shop_door=(0, -170),
              shop_back=(-40, -290), st_in=(230, 0), st_back=(260, 200+0*0), st_door=(155, 0), flats_in=(-220, 220), flats_up=(-240, 210, 38) , flats_up2=(-200, 230, 38),
              flats_door=(-240, 145), street_sw=(-130, -130), street_se=(130, -130), street_nw=(-130, 130), street_ne=(130, 130),
              street_w=(-370, 0), street_e=(370, 0), street_n=(0, 370), corner_nw=(-370, 370), corner_ne=(370, 370), corner_se=(370, -370),
              corner_sw=(-370, -370), avenue_s=(130, -300), avenue_n=(-130, 300), west_mid=(-130, 0), east_mid=(130, -20))
    m.spots.update({k: (v[0], v[2] if len(v) > 2 else 0, v[1]) for k, v in sp.items()})
    m.spots['st_back'] = (250, 2, 50)
    for k in ('shop_in', 'shop_back', 'st_in', 'flats_in', 'plaza', 'plaza_n', 'plaza_w', 'plaza_e'):
        x, y, z = m.spots[k]; m.spots[k] = (x, 2, z)
    m.write()

    ms = Mission(m, 'ext', 'extermination', sky=1)
    ms.story('URBAN EXTERMINATION',
             'A street gang has shut down the town centre. With two police officers, clear the '
             'streets, the shop south of the plaza, the plaza itself and the block of flats in the '
             'north-west.')
    c = Cast(ms)
    ms.patrol('pl', ['s_gate', 'street_se', 'shop_door', 'shop_in', 'plaza', 'plaza_n', 'street_nw', 'flats_door', 'flats_in', 'street_ne', 'st_door'], 'walk')
    ms.human('player', 's_gate', 0, c.prof(39, 0), 'pl_0', player=True)
    c.add((115, -385), 0, 9, 0, ('follow', 'player'), label='officer1')
    c.add((145, -385), 0, 14, 0, ('follow', 'player'), label='officer2')
    for sp, yaw, t, b in (('plaza_n', 0, 38, ('patrol', ['plaza_n', 'plaza_w'])), ('shop_in', 0, 37, ('hold',)), ('flats_in', 90, 38, ('hold',)),
                          ('street_w', 0, 11, ('patrol', ['street_w', 'west_mid'])), ('st_in', 90, 34, ('hold',))):
        c.add(sp, yaw, t, 1, b)
    extermination(ms, c)
    finish(ms, c); ms.write()

    def def_mission(base, sky, who_type, who_spot, start, yaw, ptype, text, story, attackers):
        ms = Mission(m, base, 'defend target', sky=sky)
        ms.story(*story)
        c = Cast(ms)
        ms.patrol('pl', [start, who_spot, 'plaza', 'street_se', 'shop_door', 'plaza_e', 'st_door'], 'walk')
        ms.human('player', start, yaw, c.prof(ptype, 0), 'pl_0', player=True)
        x, y, z = m.spots[who_spot]
        v = c.add((x + 15, z + 10, y), 0, who_type, 0, ('follow', 'player'), label='vip')
        for a in attackers: c.add(*a[:5], **a[5] if len(a) > 5 else {})
        defend(ms, c, v, text)
        finish(ms, c); ms.write()

    def_mission('def', 1, 18, 'st_in', 'st_in', 270, 9, 'Keep the mayor alive until the attackers are down.',
                ('URBAN: DEFEND TARGET',
                 'The mayor, in a red blouse, is in the police station. A gang that wants her dead '
                 'holds the streets, and some of them will come looking. Keep her with you, clear '
                 'the town and stop them all.'),
                [('street_n', 180, 17, 1, ('hold',), dict(one_weapon=True)),
                 ('corner_se', 0, 37, 1, ('path', ['corner_se', 'avenue_s', 'street_se', 'st_door'], 'walk', 'hold'), dict(delay=45)),
                 ('flats_in', 90, 38, 1, ('hold',)), ('shop_back', 0, 11, 1, ('hold',))])
    def_mission('def2', 2, 13, 'shop_in', 'shop_back', 90, 26, 'Keep the shopkeeper alive until the street is clear.',
                ('URBAN: DEFEND TARGET 2',
                 'A shopkeeper in a green suit witnessed a shooting. Tonight the shooters are back '
                 'in the streets to finish the job, and one of them will come to the shop. He '
                 'follows you: keep him alive until they are all down.'),
                [('street_w', 90, 28, 1, ('hold',)), ('corner_se', 270, 34, 1, ('hold',)),
                 ('st_in', 180, 38, 1, ('hold',)), ('east_mid', 180, 12, 1, ('path', ['east_mid', 'street_se', 'shop_in'], 'walk', 'hold'), dict(delay=50))])

    def kt_mission(base, sky, ttype, tspot, tbeh, text, story, guards, player_spot, yaw, ptype, mates=(), one=False, post=None):
        ms = Mission(m, base, 'kill the target', sky=sky)
        ms.story(*story)
        c = Cast(ms)
        if post:  # the team takes up a post and lets the target walk into its fire
            ms.hold_ground = ms.player_post = True
            ms.player_yaw = post[1]
            ms.patrol('pl', [player_spot] + post[0], 'walk')
        else:
            ms.patrol('pl', [player_spot, 'plaza', tspot], 'walk')
        ms.human('player', player_spot, yaw, c.prof(ptype, 0), 'pl_0', player=True)
        x, y, z = m.spots[player_spot]
        for i, (t, at) in enumerate(mates):
            c.add(at, yaw, t, 0, ('follow', 'player'), label='mate%d' % i)
        t = c.add(tspot, 180, ttype, 1, tbeh, label='target', one_weapon=one)
        for g in guards: c.add(*g[:5], **g[5] if len(g) > 5 else {})
        kill_target(ms, c, t, text)
        finish(ms, c); ms.write()

    kt_mission('kt', 3, 12, 'plaza_n', ('patrol', ['plaza_n', 'plaza_w', 'street_nw']), 'Kill the gang leader in the plaza.',
               ('URBAN: KILL THE TARGET',
                'The gang leader holds court in the plaza, in a light-blue shirt with a Desert Eagle. '
                'Come up from the south-west corner of the town and take him out.'),
               [((20, 90, 2), 180, 37, 1, ('follow', 'target')), ('street_ne', 200, 37, 1, ('hold',)),
                ('flats_up2', 180, 17, 1, ('watch',), dict(one_weapon=True))], 'corner_sw', 0, 26)
    kt_mission('kt2', 4, 39, 'flats_in', ('hold',), 'Kill the arms buyer in the flats.',
               ('URBAN: KILL THE TARGET 2',
                'An arms buyer in a tan shirt and dark glasses waits on the ground floor of the flats '
                'in the north-west. Go in and get him. He is armed like a soldier.'),
               [('flats_door', 0, 12, 1, ('watch',)), ('street_nw', 90, 38, 1, ('patrol', ['street_nw', 'west_mid'])),
                ('avenue_n', 90, 11, 1, ('hold',))], 'street_e', 0, 3)
    kt_mission('kt3', 1, 37, 'shop_back', ('hold',), 'Kill the bomb maker in the back of the shop.',
               ('URBAN: KILL THE TARGET 3',
                'A bomb maker in a brown suit works in the back of the shop south of the plaza, a '
                'pistol at hand, and his men watch the shop and the square. Kill him there.'),
               [('shop_in', 0, 34, 1, ('watch',)), ('street_sw', 90, 37, 1, ('hold',)), ('plaza', 180, 38, 1, ('patrol', ['plaza', 'plaza_e']))],
               'corner_ne', 180, 5)
    kt_mission('kt4', 5, 10, 'plaza_n', ('hold',), 'Destroy the robot in the plaza.',
               ('URBAN: KILL THE TARGET 4',
                'A stolen police robot guards the plaza with an SMG. It shrugs off a lot of fire: six '
                'machine gunners come with you. Go in together from the south-east and hit it '
                'from every side at once.'),
               [('flats_in', 90, 11, 1, ('hold',)), ('st_in', 270, 12, 1, ('hold',))], 'corner_se', 270, 27,
               mates=[(27, (370 - dx, -370 + dz, 0)) for dx, dz in ((0, 15), (15, 15), (0, 30), (15, 30), (0, 45), (15, 45))], one=True,
               post=([(130, -370), 'street_se', 'plaza_e', 'plaza', 'plaza_n', 'plaza_w'], 0))

    ms = Mission(m, 'cap', 'capture', sky=2)
    ms.story('URBAN: CAPTURE',
             'The gang hid its ledger in a case in the back of the shop south of the plaza. Slip '
             'in by the shop\'s east door, take the case with your free hand and bring it to the '
             'bus shelter by the plaza. Gang members hold the police station and the flats.')
    c = Cast(ms)
    ms.hold_ground = True  # straight to the case and on to the shelter
    ms.patrol('pl', ['corner_sw', (100, -370), (100, -290), (-55, -290, 2), (100, -290), 'street_se', 'east_mid', (104, 150, 0)], 'walk')
    ms.human('player', 'corner_sw', 90, c.prof(7, 0), 'pl_0', player=True)
    for sp, yaw, t, b in (('st_in', 0, 11, ('hold',)), ('flats_up', 0, 35, ('hold',)), ('flats_in', 180, 38, ('hold',)),
                          ('st_back', 0, 12, ('hold',))):
        c.add(sp, yaw, t, 1, b)
    capture(ms, c, 'player', 'shop_back', (104, 150, 0), 'Carry the case from the shop to the bus shelter.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'demo', 'demo', pictures=())
    c = Cast(ms)
    ms.note('police against the gang in the plaza')
    ms.patrol('pl', ['street_se', 'plaza_e'], 'walk')
    ms.human('player', 'st_door', 270, c.prof(9, 0), 'pl_0', player=True)
    for sp, t in (('st_in', 14), ('east_mid', 14), ('street_ne', 14), ('avenue_s', 9)):
        c.add(sp, 270, t, 0, ('path', [sp, 'plaza_e'], 'walk', 'watch'))
    for sp, t in (('plaza_w', 5), ('west_mid', 38), ('street_nw', 37), ('street_sw', 35), ('flats_door', 12)):
        c.add(sp, 90, t, 1, ('path', [sp, 'plaza_w'], 'walk', 'watch'))
    finish(ms, c); ms.write()
