# Lays out the maps and missions under content/maps (and the sample add-ons with "addons"):
#   python3 content/missions/gen.py            every map, map0 .. map16
#   python3 content/missions/gen.py map8       one map
#   python3 content/missions/gen.py addons     harbour, yamadera, rooftops
# Routes are found round the walls (paths.py), the player's route passes every opponent's post,
# and the same inputs give the same files. Editing the text in content/maps by hand is fine too;
# running this again overwrites such edits.
import os, sys, importlib
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
names = sys.argv[1:] or ['map%d' % i for i in range(17)]
for n in names:
    importlib.import_module(n).build()
    print('built', n)
