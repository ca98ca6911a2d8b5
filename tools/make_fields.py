#!/usr/bin/env python3
"""Writes the tile fields of the later dig sites as templates:

    content/resources/tile_field_3.json  (build index 3, "the canyon")
    content/resources/tile_field_4.json  (build index 4, "the quarry", the largest)

Run it from anywhere: python3 tools/make_fields.py

A field is drawn as a grid of letters, the front row (nearest the machine's
start) first:

    g gold   m gem   b bone   r radar   o bomb   h high-speed dig   . no tile
    G a gate across the two cells it stands on (written on the left one, the
      right one is '.')

Each field template holds, like tile_field.json, the dig-site materials, the
level's save store with its tile and gate registries (in reading order: the
order a save depends on, so change a field only by adding tiles at the end),
the tiles manager, the tiles and the gates. Tiles deeper in the field are
harder and pay more; the numbers are set per tile.
"""
import json
import os

PITCH = 1.8      # tile spacing, as in tile_field.json
FRONT_Z = 3.0    # the first row's z

TEMPLATE_OF = {'g': 'tile_gold', 'm': 'tile_gem', 'b': 'tile_bone', 'r': 'tile_radar', 'o': 'tile_bomb',
               'h': 'tile_highdig'}
# The tile templates' own health, which the depth factor scales.
HEALTH_OF = {'tile_gold': 300, 'tile_gem': 400, 'tile_bone': 500, 'tile_radar': 300, 'tile_bomb': 300,
             'tile_highdig': 300}

FIELDS = {
    3: {
        'name': 'CanyonField',
        # Ten columns, nine rows: two banks of tiles with a winding canyon
        # between them, and a vault at the back behind two gates.
        'rows': [
            'gggmg.gggg',
            'gmgbg.gmgr',
            'ggog..gggg',
            'gmgg.gbmgg',
            'bggm.gggmh',
            'ggmg..gbgg',
            'gggggG.ggg',
            'mbghgmbgbm',
            'gbmgbgmgob',
        ],
        'gate_health': 7,
        # Health factor and the gold or gems a tile pays, by row.
        'depth': [(1.0, 6)] * 3 + [(1.2, 7)] * 3 + [(1.4, 8)] * 3,
    },
    4: {
        'name': 'QuarryField',
        # Thirteen columns, twelve rows: a ring of rich tiles around a
        # central pit, lanes to drive in, and two vaults behind gates.
        'rows': [
            'gggmggggggmgg',
            'ggbgggrgggbgg',
            'gmggg...gggmg',
            'gggmg...gmggg',
            'bgggo...ogggb',
            'gggmggggggmgg',
            'gmgggbgbgggmg',
            'ggggh.g.hgggg',
            'gG.mggggggmG.',
            'gbgbmgmgmbgbg',
            'mgbgmgbgmgbgm',
            'gggrggmggrggg',
        ],
        'gate_health': 9,
        'depth': [(1.0, 7)] * 4 + [(1.25, 8)] * 4 + [(1.5, 10)] * 4,
    },
}


def Dumped(value, indent=0):
    """JSON with short lists of numbers on one line, as the scenes write them."""
    pad = ' ' * indent
    if isinstance(value, dict):
        if not value:
            return '{}'
        items = [pad + ' ' + json.dumps(k) + ': ' + Dumped(v, indent + 1) for k, v in value.items()]
        return '{\n' + ',\n'.join(items) + '\n' + pad + '}'
    if isinstance(value, list):
        if not value:
            return '[]'
        if all(not isinstance(v, (dict, list)) for v in value):
            return '[' + ', '.join(json.dumps(v) for v in value) + ']'
        items = [pad + ' ' + Dumped(v, indent + 1) for v in value]
        return '[\n' + ',\n'.join(items) + '\n' + pad + ']'
    return json.dumps(value)


def position(col, cols, row):
    x = round((col - (cols - 1) / 2) * PITCH, 3)
    return [x + 0.0, 0, round(FRONT_Z + row * PITCH, 3)]


def build(index, field):
    rows = field['rows']
    cols = len(rows[0])
    assert all(len(r) == cols for r in rows), 'rows of unequal length'
    tiles, gates = [], []
    for row, line in enumerate(rows):
        factor, pays = field['depth'][row]
        for col, cell in enumerate(line):
            if cell == '.':
                continue
            if cell == 'G':
                assert col + 1 < cols and line[col + 1] == '.', 'a gate needs the cell to its right empty'
                x, _, z = position(col, cols, row)
                gates.append({'template': 'gate', 'id': 'g%d' % len(gates),
                              'position': [round(x + PITCH / 2, 3), 0, z],
                              'set': {'Gate.health': field['gate_health']}})
                continue
            template = TEMPLATE_OF[cell]
            entry = {'template': template, 'id': 't%d' % len(tiles), 'position': position(col, cols, row)}
            overrides = {}
            if factor != 1.0:
                overrides['Tile.health'] = round(HEALTH_OF[template] * factor)
            if template != 'tile_bone':
                overrides['Tile.actuallCollectablesAmount'] = pays
            if overrides:
                entry['set'] = overrides
            tiles.append(entry)
    saves = {'id': 'saves', 'name': 'SaveManager', 'components': [{
        'type': 'SaveManager',
        'tiles': [{'ref': t['id'], 'component': 'Tile'} for t in tiles],
        'gates': [{'ref': g['id'], 'component': 'Gate'} for g in gates]}]}
    return {'object': {
        'id': 'field', 'name': field['name'],
        'children': [
            {'template': 'tile_materials', 'id': 'materials'},
            saves,
            {'template': 'tile_manager', 'id': 'tilesManager'},
            {'id': 'tiles', 'name': 'Tiles', 'children': tiles},
            {'id': 'gates', 'name': 'Gates', 'children': gates}]}}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'resources')
    for index, field in FIELDS.items():
        path = os.path.normpath(os.path.join(root, 'tile_field_%d.json' % index))
        with open(path, 'w') as f:
            f.write(Dumped(build(index, field)) + '\n')
        bones = sum(r.count('b') for r in field['rows'])
        tiles = sum(len(r) - r.count('.') - r.count('G') for r in field['rows'])
        print('%s: %d tiles, %d bones, %d gates' % (path, tiles, bones, sum(r.count('G') for r in field['rows'])))


if __name__ == '__main__':
    main()
