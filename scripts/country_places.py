"""The ten open-country landscapes of the season missions, for scripts/make-mission-levels.

Spring, Snow and Autumn "Sniper" mission n are all fought over landscape n: the three levels share its
geometry (content/places/<landscape>.xml) and each brings its own actors, time of day and extras.

The landscapes are made of the materials the season looks dress: the ground ("grass", "ground"), the
trees ("foliage" crowns on "wood" trunks), rocks ("rock"), side rocks ("concrete": quarry faces, the dam),
water rocks ("sandstone": shore boulders, sea stacks) and "flowers" (heather, gorse, meadow beds), so
spring greens them, snow whitens them and autumn turns them. The format of each landscape is that of
scripts/glasgow_places.py: the vantage the player works along (its south edge at z = 0), the enemies'
standing zones, the scenery behind the field (z below -62), beside it (|x| above 75) or behind the
vantage (z above its depth).
"""
from glasgow_places import building, car, cover, rifle_roof, roof_zone, troop_carrier, v, walker


def tree(name, x, z, h=9, crown=6):
    """A tree: a trunk and its crown of leaves."""
    return [
        ("Building", name + " Trunk", dict(position=v(x, 0, z), size=v(0.8, h, 0.8), material="wood", color="#5a4030")),
        ("Cover", name + " Crown", dict(position=v(x, h - 1, z), size=v(crown, crown * 0.8, crown), material="foliage",
                                        color="#3f6b2f")),
    ]


def wood(prefix, xs, z, h=9):
    """A row of trees along x at depth z."""
    out = []
    for i, x in enumerate(xs):
        out += tree(f"{prefix} {i + 1}", x, z + (i % 3) * 4, h + (i % 2) * 2)
    return out


def boulder(name, x, z, w=3, h=2, d=3, material="rock", color="#7a7670"):
    return ("Cover", name, dict(position=v(x, 0, z), size=v(w, h, d), material=material, color=color))


def flowers(name, x, z, w=12, d=4, color="#b06a9a"):
    """A low bed of flowers, heather or gorse: it hides nobody."""
    return ("Cover", name, dict(position=v(x, 0, z), size=v(w, 0.3, d), material="flowers", color=color))


def water(name, x, z, w, d, y=0.05):
    return ("Water", name, dict(position=v(x, y, z), size=v(w, d)))


GRASS = dict(ground_material="grass", ground_color="#4d6b3a", ground_name="Meadow")

LANDSCAPES = [
    dict(number=1, name="Forest edge", short="Forest", vantage="Ridge Crag", height=10, length=60, depth=16,
         vantage_material="rock", vantage_color="#7a7670", parapet_color="#6b6862", **GRASS,
         story="a clearing at the edge of the pine forest, where a logging track ends; the player works along "
               "the crag above it.",
         zones=[("clearing", -40, 40, -52, -16, 0), roof_zone("Woodcutters' Hut Roof", 25, -72, 18, 4, 10)],
         scenery=[building("Woodcutters' Hut", 25, -72, 18, 4, 10, "wood", "#6b5a3a"),
                  *wood("Pine", [-60, -45, -30, -12, 5, 45, 60], -78),
                  *wood("Birch", [-90, -84, 84, 92], -20, 7),
                  cover("Log Pile", -25, -60, 8, 1.2, 2, "wood", "#6b5a3a"),
                  flowers("Bluebells", 0, -63, 20, 3, "#6a6ab0")]),
    dict(number=2, name="Loch shore", short="Loch", vantage="Boathouse Bluff", height=10, length=60, depth=16,
         vantage_material="rock", vantage_color="#77736c", parapet_color="#6b6862", **GRASS,
         story="the shingle shore of a long loch and its jetty; the player keeps to the bluff above the boathouse.",
         zones=[("shore", -42, 42, -50, -16, 0), roof_zone("Boathouse Roof", -20, -70, 20, 4, 10)],
         scenery=[building("Boathouse", -20, -70, 20, 4, 10, "wood", "#5a4030"),
                  water("Loch", 0, -115, 320, 80),
                  ("Roof", "Jetty", dict(position=v(25, 0, -72), size=v(3, 0.4, 14), material="wood", color="#6b5a3a")),
                  *[boulder(f"Shore Rock {i + 1}", x, -64, 3, 1.4, 2.5, "sandstone", "#8a7a64")
                    for i, x in enumerate([-50, 5, 45, 60])],
                  *wood("Alder", [-95, -85, 85, 95], -30, 8)]),
    dict(number=3, name="Campsie hills", short="Hills", vantage="Cairn Hill", height=14, length=64, depth=20,
         vantage_material="rock", vantage_color="#6f6b64", parapet_color="#67635c", **GRASS,
         story="rolling hills under a summit cairn, a drove road in the hollow and knolls beyond it; the player "
               "works along the hill's rocky shoulder.",
         zones=[("hollow", -44, 44, -56, -18, 0), roof_zone("East Knoll", 30, -76, 24, 5, 14),
                roof_zone("West Knoll", -30, -78, 26, 6, 14)],
         scenery=[building("East Knoll", 30, -76, 24, 5, 14, "grass", "#56733f"),
                  building("West Knoll", -30, -78, 26, 6, 14, "grass", "#4f6c3a"),
                  building("Summit Cairn", -40, 30, 4, 3, 4, "rock", "#6f6b64"),
                  *[flowers(f"Gorse {i + 1}", x, -90, 14, 4, "#c8a820") for i, x in enumerate([-60, 0, 60])],
                  *wood("Rowan", [-92, 90], -40, 7)]),
    dict(number=4, name="Hill farm", short="Farm", vantage="Hay Barn", height=10, length=58, depth=18,
         vantage_material="wood", vantage_color="#7a5a3a", parapet_color="#6b4a2a", **GRASS,
         story="a hill farm's yard and its fields; the crew uses the steading, and the player works along the "
               "hay barn's roof.",
         zones=[("farmyard", -40, 40, -48, -16, 0), roof_zone("Farmhouse Roof", 20, -72, 22, 6, 12)],
         scenery=[building("Farmhouse", 20, -72, 22, 6, 12, "sandstone", "#a89070"),
                  building("Byre", -28, -74, 24, 4, 10, "sandstone", "#98805f"),
                  cover("Tractor", -20, -56, 3, 2.4, 4.5, "metal", "#a02a20"),
                  *[cover(f"Hay Bale {i + 1}", x, -60, 2, 1.4, 2, "wood", "#c8b060") for i, x in enumerate([0, 4, 40])],
                  ("Wall", "Dyke West", dict(position=v(-80, 0, -40), size=v(0.6, 1.2, 60), material="rock", color="#77736c")),
                  *wood("Beech", [-95, 92], -75, 10),
                  flowers("Kitchen Garden", 45, -62, 10, 4, "#c06a5a")]),
    dict(number=5, name="Quarry", short="Quarry", vantage="Quarry Rim", height=16, length=66, depth=20,
         vantage_material="concrete", vantage_color="#8c8a84", parapet_color="#7a7872", **GRASS,
         story="a granite quarry: the floor, the spoil heaps and the crusher house; the player keeps to the rim "
               "of the worked face.",
         zones=[("quarry floor", -44, 44, -54, -20, 0), roof_zone("Spoil Heap", -25, -76, 28, 5, 14),
                roof_zone("Crusher House Roof", 30, -74, 20, 8, 12)],
         scenery=[building("Spoil Heap", -25, -76, 28, 5, 14, "rock", "#7a7670"),
                  building("Crusher House", 30, -74, 20, 8, 12, "metal", "#6b7076"),
                  building("Far Face", 0, -100, 200, 24, 10, "concrete", "#8c8a84"),
                  building("East Face", 100, -40, 20, 18, 100, "concrete", "#86847e"),
                  building("West Face", -100, -40, 20, 18, 100, "concrete", "#86847e"),
                  *[boulder(f"Granite Block {i + 1}", x, -62, 3, 1.6, 2) for i, x in enumerate([-45, 0, 55])]]),
    dict(number=6, name="Glen dam", short="Dam", vantage="Dam Crest", height=18, length=70, depth=12,
         vantage_material="concrete", vantage_color="#9a9892", parapet_color="#8a8882", **GRASS,
         story="a hydro dam across the head of a glen, the reservoir behind it and the power station below; the "
               "player walks the crest road.",
         zones=[("tailrace meadow", -44, 44, -58, -22, 0), roof_zone("Power Station Roof", 0, -78, 40, 8, 14)],
         scenery=[building("Power Station", 0, -78, 40, 8, 14, "concrete", "#8e9296"),
                  water("Reservoir", 0, 60, 320, 90, 12),
                  water("Tailrace", 60, -100, 20, 40),
                  building("Glen Side East", 105, -30, 30, 20, 120, "rock", "#6f6b64"),
                  building("Glen Side West", -105, -30, 30, 20, 120, "rock", "#6f6b64"),
                  *[boulder(f"Riprap {i + 1}", x, -64, 3, 1.2, 2, "concrete", "#8a8882") for i, x in enumerate([-40, 30])],
                  *wood("Spruce", [-70, -55, 55, 72], -92, 10)]),
    dict(number=7, name="Ski station", short="Ski", vantage="Top Station", height=12, length=60, depth=18,
         vantage_material="wood", vantage_color="#6b4a2a", parapet_color="#5a3a20",
         ground_material="ground", ground_color="#6b7a5a", ground_name="Piste",
         story="the top of a ski area: the piste, the tow and the mid-station café; the player works along the "
               "top station's deck.",
         zones=[("piste", -42, 42, -54, -18, 0), roof_zone("Café Roof", -22, -74, 22, 5, 12)],
         scenery=[building("Mid-station Café", -22, -74, 22, 5, 12, "wood", "#7a5a3a"),
                  *[building(f"Tow Pylon {i + 1}", 40, -64 - 14 * i, 1, 10, 1, "metal", "#55595e") for i in range(3)],
                  building("Snow Fence", -85, -40, 1, 2, 60, "wood", "#a03a2a"),
                  *[boulder(f"Piste Rock {i + 1}", x, -66, 4, 2, 3) for i, x in enumerate([0, 60])],
                  *wood("Larch", [-95, -80, 80, 95], -90, 9)]),
    dict(number=8, name="Rannoch moor", short="Moor", vantage="Granite Tor", height=8, length=56, depth=16,
         vantage_material="rock", vantage_color="#77736c", parapet_color="#6b6862",
         ground_material="ground", ground_color="#6b6a48", ground_name="Moor",
         story="open moorland of heather and peat hags, a bothy and a lochan; the player crosses the top of a "
               "granite tor.",
         zones=[("moor", -40, 40, -48, -14, 0), roof_zone("Bothy Roof", 20, -72, 24, 4, 12)],
         scenery=[building("Bothy", 20, -72, 24, 4, 12, "sandstone", "#8a7a64"),
                  water("Lochan", -40, -85, 40, 20),
                  *[flowers(f"Heather {i + 1}", x, -64, 16, 4, "#8a4a7a") for i, x in enumerate([-60, -10, 50])],
                  *[building(f"Standing Stone {i + 1}", x, -95, 1.2, 4, 0.8, "rock", "#6f6b64") for i, x in enumerate([30, 36, 42])],
                  *[boulder(f"Peat Hag {i + 1}", x, z, 6, 1, 3, "ground", "#4a3a2a")
                    for i, (x, z) in enumerate([(-85, -30), (85, -40)])]]),
    dict(number=9, name="Glen viaduct", short="Viaduct", vantage="Railway Viaduct", height=20, length=72, depth=8,
         vantage_material="sandstone", vantage_color="#9a8a74", parapet_color="#8a7a64", **GRASS,
         story="a glen crossed by a curving railway viaduct; the crew meets on the glen floor and at the "
               "shepherd's cottage, and the player walks the viaduct's track bed.",
         zones=[("glen floor", -44, 44, -60, -24, 0), roof_zone("Shepherd's Cottage Roof", -25, -80, 18, 5, 10),
                roof_zone("Signal Cabin Roof", 35, -78, 10, 6, 8)],
         scenery=[building("Shepherd's Cottage", -25, -80, 18, 5, 10, "sandstone", "#a89070"),
                  building("Signal Cabin", 35, -78, 10, 6, 8, "wood", "#7a3a2a"),
                  water("Burn", 0, -100, 320, 8),
                  building("Glen Side North", 0, 40, 240, 24, 40, "rock", "#6f6b64"),
                  *wood("Oak", [-70, -55, 60, 75], -96, 11),
                  *[flowers(f"Bracken {i + 1}", x, -66, 12, 3, "#7a6a2a") for i, x in enumerate([-50, 5])]]),
    dict(number=10, name="Sea cliffs", short="Cliff", vantage="Cliff Top", height=22, length=64, depth=20,
         vantage_material="rock", vantage_color="#6f6b64", parapet_color="#67635c",
         ground_material="ground", ground_color="#8a8068", ground_name="Shingle Beach",
         story="a cove under high sea cliffs, a boat hauled up on the shingle and sea stacks off the point; the "
               "player works along the cliff top.",
         zones=[("beach", -44, 44, -62, -28, 0), roof_zone("Near Stack Top", -25, -80, 14, 6, 12),
                roof_zone("Far Stack Top", 30, -82, 16, 8, 12)],
         scenery=[building("Near Stack", -25, -80, 14, 6, 12, "sandstone", "#8a7a64"),
                  building("Far Stack", 30, -82, 16, 8, 12, "sandstone", "#84745e"),
                  water("North Sea", 0, -130, 320, 60),
                  cover("Fishing Boat", 0, -70, 3, 1.6, 7, "wood", "#2f4f7a"),
                  *[flowers(f"Sea Pinks {i + 1}", x, 10, 10, 4, "#d07a9a") for i, x in enumerate([-20, 20])],
                  building("Headland East", 110, -40, 30, 22, 100, "rock", "#6f6b64"),
                  building("Headland West", -110, -40, 30, 22, 100, "rock", "#6f6b64")]),
]

# What each season brings to landscape n on top of the catalogue's riflemen: its time of day (the day
# when absent), the extras per step and the kinds a troop carrier drops. Spring sends patrols, snow a
# vehicle on the track, autumn (dusk) snipers on the heights and the crew's helicopter.
SEASONS = {
    "Spring": {n: dict(extras={1: [walker(f"{short} Patrol")]}) for n, short in
               enumerate(["Forest", "Loch", "Hills", "Farm", "Quarry", "Dam", "Ski", "Moor", "Viaduct", "Cliff"], 1)},
    "Snow": {n: dict(time_of_day="dusk" if n % 3 == 0 else None, extras={0: [car(f"{name}", 5)]}) for n, name in
             enumerate(["Forestry Truck", "Estate Land Rover", "Drover's Pickup", "Farm Quad", "Quarry Dumper",
                        "Dam Keeper's Van", "Piste Basher", "Stalker's Argo", "Track Inspection Car",
                        "Coastguard Truck"], 1)},
    "Autumn": {n: dict(time_of_day="dusk", extras={2: [rifle_roof(f"{short} Height Sniper")]},
                       divers=["soldier", "soldier"] if n % 2 == 0 else [],
                       carrier=troop_carrier("Ferrymen Helicopter", [-6, 8]) if n % 2 == 0 else None)
               for n, short in
               enumerate(["Forest", "Loch", "Hills", "Farm", "Quarry", "Dam", "Ski", "Moor", "Viaduct", "Cliff"], 1)},
}
