# What the briefings say about weapons and the people carrying them, taken from the game's own
# weapon and character tables, and the wrapping of briefing text to the screen.
#
# The briefing screen holds 13 lines of 44 half-width characters above "LEFT CLICK TO BEGIN"
# (forge refuses more); a mission's own lines come first, then the loadout and the threats, which
# are written from the characters the mission really places.

BRIEF_LINES = 13
BRIEF_COLUMNS = 44

# weapon row: (phrase with its article, plural phrase, kind)
WEAPONS = {
    1: ('an H&K UMP.45 SMG', 'H&K UMP.45 SMGs', 'SMG'),
    2: ('an SR-25 sniper rifle', 'SR-25 sniper rifles', 'sniper'),
    3: ('a silenced PP2000 SMG', 'silenced PP2000 SMGs', 'SMG'),
    4: ('a Glock 18 pistol', 'Glock 18 pistols', 'pistol'),
    5: ('a Desert Eagle pistol', 'Desert Eagle pistols', 'pistol'),
    6: ('a PP2000 SMG', 'PP2000 SMGs', 'SMG'),
    7: ('an AKS-74U carbine', 'AKS-74U carbines', 'rifle'),
    8: ('an H&K MP7 SMG', 'H&K MP7 SMGs', 'SMG'),
    9: ('a SCAR-H rifle', 'SCAR-H rifles', 'rifle'),
    10: ('an AK-103 rifle', 'AK-103 rifles', 'rifle'),
    11: ('an H&K XM-8 rifle', 'H&K XM-8 rifles', 'rifle'),
    12: ('an M249 machine gun', 'M249 machine guns', 'machine gun'),
    13: ('case bombs', 'case bombs', 'bomb'),
    14: ('a silenced H&K UMP.45 SMG', 'silenced H&K UMP.45 SMGs', 'SMG'),
    16: ('a Glock 18 pistol', 'Glock 18 pistols', 'pistol'),
    17: ('an SV-98 sniper rifle', 'SV-98 sniper rifles', 'sniper'),
    18: ('an FN Five-seveN pistol', 'FN Five-seveN pistols', 'pistol'),
    19: ('an M870 shotgun', 'M870 shotguns', 'shotgun'),
    20: ('a scoped H&K G36 rifle', 'scoped H&K G36 rifles', 'rifle'),
    21: ('a SIG P250 pistol', 'SIG P250 pistols', 'pistol'),
    22: ('an H&K HK45 pistol', 'H&K HK45 pistols', 'pistol'),
}

# character type: (skin number, weapon in slot 0, weapon in slot 1, kind), read from the game's own
# character-type table; kind 1 is the robot, 2 a biter.
def _read_types():
    import glob, os, re
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
    path = (glob.glob(os.path.join(root, 'src', '**', 'tables.cpp'), recursive=True) or [None])[0]
    text = open(path).read()
    table = text[text.index('human_type_table'):]
    table = table[:table.index('};')]
    rows = {}
    for m in re.finditer(r'\{([-\d\s,]+)\},\s*//\s*(\d+)', table):
        texture, model, hp, skill, w0, w1, kind = [int(v) for v in m.group(1).split(',')]
        rows[int(m.group(2))] = (texture, w0, w1, kind)
    return rows

TYPES = _read_types()

# What each skin looks like, for the briefings that point somebody out.
SKINS = {
    0: 'black fatigues and a mask', 1: 'green camouflage', 2: 'white snow camouflage',
    3: 'an orange shirt and dark glasses', 4: 'violet camouflage', 5: 'blue camouflage and a mask',
    6: 'a grey robot body', 7: 'a light-blue guard shirt', 8: 'grey fatigues and a beard',
    9: 'a navy police uniform', 10: 'a grey suit', 11: 'a white shirt and a red cap',
    12: 'a sand-coloured robe and scarf', 13: 'a red blouse', 14: 'a yellow shirt',
    15: 'a green shirt', 16: 'an orange striped shirt', 17: 'desert camouflage',
    18: 'grey camouflage', 19: 'rags', 20: 'rags', 21: 'rags', 22: 'rags', 23: 'a green suit',
    24: 'a black suit', 25: 'olive camouflage and a scarf', 26: 'a brown suit',
    27: 'a blue striped shirt', 28: 'a tan shirt and dark glasses', 29: 'a red jacket',
}

# magazine sizes, from the game's weapon table
def _read_magazines():
    import glob, os, re
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
    path = (glob.glob(os.path.join(root, 'src', '**', 'tables.cpp'), recursive=True) or [None])[0]
    text = open(path).read()
    table = text[text.index('weapon_table'):]
    table = table[:table.index('};')]
    return {int(m.group(2)): int(m.group(1).split(',')[4]) for m in re.finditer(r'\{([^\n]*)\},\s*//\s*(\d+)', table)}

MAGAZINES = _read_magazines()

def weapons_of(htype, one_weapon=False):
    skin, w0, w1, kind = TYPES[htype]
    return [w for w in (w0, 0 if one_weapon else w1) if w]

def in_hand(htype, one_weapon=False, arm=None):
    """The weapon a character of this type raises first (slot 1, else slot 0 once it switches;
    a weapon picked up at its feet goes to the empty slot 1)."""
    skin, w0, w1, kind = TYPES[htype]
    if arm: return arm
    return w1 if w1 and not one_weapon else w0

def wears(htype):
    return SKINS[TYPES[htype][0]]

def join(items):
    items = list(items)
    if len(items) <= 1: return ''.join(items)
    return ', '.join(items[:-1]) + ' and ' + items[-1]

NUMBERS = ['no', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine', 'ten']

def count_word(n):
    return NUMBERS[n] if n < len(NUMBERS) else str(n)

def loadout(htype, one_weapon=False):
    ws = weapons_of(htype, one_weapon)
    text = 'You carry %s.' % join(WEAPONS[w][0] for w in ws) if ws else 'You carry no weapon.'
    if one_weapon and ws: text = text[:-1] + ', one hand free.'
    return text

KINDS = {'pistol': ('a pistol', 'pistols'), 'SMG': ('an SMG', 'SMGs'), 'rifle': ('a rifle', 'rifles'),
         'sniper': ('a sniper rifle', 'sniper rifles'), 'machine gun': ('a machine gun', 'machine guns'),
         'shotgun': ('a shotgun', 'shotguns')}
KIND_ORDER = ['machine gun', 'sniper', 'rifle', 'shotgun', 'SMG', 'pistol']

def threats(opponents):
    """opponents: (type, one_weapon, weapon picked up or None) of every character of another side
    the mission places: how many, and the kinds of weapon they hold."""
    if not opponents: return ''
    groups = []
    robots = [t for t, one, arm in opponents if TYPES[t][3] == 1]
    if robots:
        t, one, arm = [o for o in opponents if TYPES[o[0]][3] == 1][0]
        gun = WEAPONS[in_hand(t, one)][0]
        groups.append(('the robot' if len(robots) == 1 else '%s robots' % count_word(len(robots))) + ' with ' + gun)
    biters = [t for t, one, arm in opponents if TYPES[t][3] == 2]
    if biters: groups.append('%s zombie%s' % (count_word(len(biters)), 's' if len(biters) > 1 else ''))
    kinds, unarmed = {}, 0
    for t, one, arm in opponents:
        if TYPES[t][3]: continue
        w = in_hand(t, one, arm)
        if w: kinds[WEAPONS[w][2]] = kinds.get(WEAPONS[w][2], 0) + 1
        else: unarmed += 1
    n = sum(kinds.values())
    if n:
        guns = [KINDS[k][0] if kinds[k] == 1 else '%s %s' % (count_word(kinds[k]), KINDS[k][1]) for k in KIND_ORDER if k in kinds]
        groups.append('%s armed with %s' % (count_word(n), join(guns)))
    if unarmed: groups.append('%s unarmed' % count_word(unarmed))
    return 'Threats: ' + '; '.join(groups) + '.'

def wrap(text, width=BRIEF_COLUMNS):
    """Words to lines of at most `width` characters; an empty text is one empty line."""
    words, lines, line = text.split(), [], ''
    for w in words:
        if line and len(line) + 1 + len(w) > width:
            lines.append(line)
            line = w
        else:
            line = (line + ' ' + w) if line else w
    lines.append(line)
    return lines
