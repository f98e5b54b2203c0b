"""The places of the Glasgow Primary levels 4 to 20, for scripts/make-glasgow-levels.

Each place: the vantage building the player works along (its south edge at z = 0, `height`, `length`
along x, `depth` north), the enemies' standing zones (name, x from, x to, z from, z to, height), the
scenery (element, name, attributes) and what comes on top of the catalogue's riflemen per step;
optionally `door` (the step whose firing position lies beyond a firewall with a roof door) and
`animals`.
Zones at a height are roofs of the place's buildings (a roof is ground to stand on); the scenery stands
behind the field (z below -62), beside it (|x| above 75) or behind the vantage (z above its depth).
"""


def v(*xs):
    return " ".join(f"{x:g}" for x in xs)


def building(name, x, z, w, h, d, material="brick", color="#8c4b3c", yaw=0):
    a = dict(position=v(x, 0, z), size=v(w, h, d), material=material, color=color)
    if yaw:
        a["yaw"] = v(yaw)
    return ("Building", name, a)


def cover(name, x, z, w, h, d, material="wood", color="#6b5a3a", y=0):
    return ("Cover", name, dict(position=v(x, y, z), size=v(w, h, d), material=material, color=color))


def wall(name, x, z, w, h, d, material="concrete", color="#8a8a86", y=0):
    return ("Wall", name, dict(position=v(x, y, z), size=v(w, h, d), material=material, color=color))


def roof_zone(name, x, z, w, h, d):
    """The standing zone on the roof of a building at (x, z) of width w, height h, depth d: its front
    (north) part, clear of its edges; what stands on the roof stands at the back."""
    north = z + d / 2 - 1.5
    return (name, x - w / 2 + 1.5, x + w / 2 - 1.5, north - 0.55 * (d - 3), north, h)


def crane(name, x, z, h=36, jib=30, color="#d8a020"):
    """A dockside crane: a tower and its jib, both clear of every sight line."""
    return [
        building(name + " Tower", x, z, 3, h, 3, material="metal", color=color),
        ("Roof", name + " Jib", dict(position=v(x, h, z), size=v(3, 1.5, jib), material="metal", color=color)),
    ]


def rifle_roof(kind_word, kind="RoofTarget"):
    """An extra rifleman on a roof zone of the place (a roof sniper or a rocket launcher)."""
    counter = {"n": 0}

    def make(ctx):
        x, y, z, _ = ctx["spot"](ctx["fx"], lambda zone: zone[5] > 0)
        counter["n"] += 1
        return [f'<Rifleman name="{kind_word} {counter["n"]}" kind="{kind}" position="{v(round(x, 2), y, round(z, 2))}" yaw="0"/>']

    return make


def car(name, speed=5):
    """A car driving in from the west along the road in front of the vantage, to stop before the player."""
    def make(ctx):
        z = -(ctx["height"] + 5)
        x_from, x_to = ctx["fx"] - 50, ctx["fx"] + 8
        return [
            f'<Car name="{name}" position="{v(x_from, 0, z)}" yaw="90" speed="{speed}" destoryForce="6" moveOnPath="true">',
            f'  <Waypoint position="{v((x_from + x_to) / 2, 0, z)}"/>',
            f'  <Waypoint position="{v(x_to, 0, z)}"/>',
            "</Car>",
        ]

    return make


def walker(name, half=14):
    """A patrol walking to and fro across the field in front of the firing position."""
    def make(ctx):
        z = -(ctx["height"] + 6)
        a, b = ctx["fx"] - half, ctx["fx"] + half
        return [
            f'<Walker name="{name}" position="{v(a, 0, z)}" yaw="90" speed="2">',
            f'  <Waypoint position="{v(b, 0, z)}"/>',
            f'  <Waypoint position="{v(a, 0, z)}"/>',
            "</Walker>",
        ]

    return make


def troop_carrier(name, offsets, start=(-170, 40, -60), path=((-40, 32, -30), (0, 32, -34), (40, 34, -50), (-20, 36, -70))):
    """A troop carrier nobody can bring down, dropping commandos onto the field in front of the first
    firing position (`offsets` along x from it) for step 0."""
    def make(divers, ctx):
        landings = [(ctx["fx"] + dx, 0, -(ctx["height"] + 7 + 3 * i)) for i, dx in enumerate(offsets)]
        lines = [
            f'<Helicopter name="{name}" position="{v(*start)}" yaw="90" speed="12" loop="Loop" heliTask="SkyDivers"',
            '            heliDestroyType="None" startMove="true">',
        ]
        lines += [f'  <Waypoint position="{v(*p)}"/>' for p in path]
        for i, kind in enumerate(divers):
            label = {"soldier": "Soldiers", "ranger": "Rangers"}[kind]
            lines.append(f'  <SkyDiver name="{name} Diver {i + 1}" kind="{label}" step="0" AlertPos="{v(*landings[i])}" noDropPoints="0"/>')
        lines.append("</Helicopter>")
        return lines

    return make


def gunship(name, power=100, gun_range=120, delay=8):
    """An enemy gunship of the step (one of its enemies, brought down with the rocket launcher): it comes
    in from the west once the step is on and circles over the field in front of the firing position,
    firing at the player from its waypoints."""
    def make(ctx):
        fx = ctx["fx"]
        path = [(fx - 30, 34, -40), (fx + 30, 34, -45), (fx + 20, 38, -75), (fx - 25, 36, -65)]
        lines = [
            f'<Helicopter name="{name}" position="{v(fx - 120, 40, -60)}" yaw="90" speed="14" loop="Loop" heliTask="Fire"',
            f'            heliDestroyType="EnemiesType" startMove="true" power="{v(power)}" range="{v(gun_range)}" delayTime="{v(delay)}">',
        ]
        lines += [f'  <Waypoint position="{v(*p)}"/>' for p in path]
        lines.append("</Helicopter>")
        return lines

    return make


def animal(name, kind, x, z, walk=24, yaw=0):
    """Wildlife of the place (`kind`: Deer or Rabit). In play it wanders by the rule of the series last
    drawn on the series screen (the rifle series' by default: within 30 m of itself), or within `walk` of
    the world origin (the foot of the vantage) when none was; the autopilot holds its fire while one
    stands in its line, so animals beside the field keep the win rate."""
    return f'<Animal name="{name}" TypeOfAnimal="{kind}" position="{v(x, 0, z)}" yaw="{v(yaw)}" walkRadius="{v(walk)}"/>'


FIELD = ("field", -45, 45, -55, -16, 0)

PLACES = [
    dict(number=4, name="George Square", short="Square", vantage="City Chambers", height=16, length=60, depth=22,
         vantage_material="sandstone", vantage_color="#c8a878", parapet_color="#a88a64", per_step=4,
         story="a Ferrymen commandor meets his buyers on the square under the City Chambers' windows; the "
               "player works along the Chambers' roof.",
         zones=[("square", -40, 40, -55, -16, 0)],
         scenery=[building("Merchants House", -35, -80, 30, 18, 16, "sandstone", "#b89a74"),
                  building("General Post Office", 25, -80, 40, 20, 16, "sandstone", "#c2a27a"),
                  cover("Scott Monument Plinth", 0, -68, 4, 3, 4, "sandstone", "#9a8a74"),
                  building("Queen Street Offices", -95, -20, 20, 22, 40, "sandstone", "#a88a64"),
                  building("Hotel", 95, -20, 20, 18, 40, "brick", "#9a5444"),
                  cover("Bench 1", -20, -30, 3, 0.5, 0.8), cover("Bench 2", 20, -30, 3, 0.5, 0.8)]),
    dict(number=5, name="Merchant City", short="Lane", vantage="Ramshorn Roofs", height=14, length=64, depth=18,
         per_step=4, story="rangers watch the lanes from the rooftops of the Merchant City; the player moves "
                           "along the Ramshorn roofs, through the roof door in a tenement firewall, and takes "
                           "them one by one.",
         door=2,
         zones=[("lane", -40, 40, -45, -16, 0), roof_zone("Candleriggs Roof", -25, -75, 24, 8, 14),
                roof_zone("Trongate Roof", 20, -75, 28, 9, 14)],
         scenery=[building("Candleriggs Block", -25, -75, 24, 8, 14), building("Trongate Block", 20, -75, 28, 9, 14, color="#9a5444"),
                  building("Tron Steeple", 55, -78, 6, 26, 6, "sandstone", "#b89a74"),
                  building("Ingram Street Block", -90, -30, 24, 16, 50)],
         extras={0: [rifle_roof("Candleriggs Roof Sniper")]}),
    dict(number=6, name="The Barras", short="Barras", vantage="Barrowland Ballroom", height=12, length=60, depth=20,
         vantage_color="#7a4438", per_step=4,
         story="the market after closing time: the crew hides rifles under the stalls of Gallowgate; the player "
               "comes along the ballroom's roof and clears the soldiers close in.",
         zones=[("market", -38, 38, -42, -14, 0)],
         scenery=[cover(f"Stall {i + 1}", -36 + 12 * i, -48, 4, 1.1, 2, color=["#a03a2a", "#2f4f7a", "#3f6b3a"][i % 3]) for i in range(7)]
                 + [building("Gallowgate Tenements", 0, -75, 90, 14, 12, color="#8c4b3c"),
                    building("Barras Arch", -80, -30, 10, 12, 20, "sandstone", "#b89a74")],
         extras={1: [walker("Market Patrol")]}),
    dict(number=7, name="Cathedral Square", short="Cathedral", vantage="St Mungo Museum", height=12, length=56, depth=18,
         vantage_material="sandstone", vantage_color="#b89a74", per_step=4,
         story="a Ferrymen chief has gone to ground among the tombs of the Necropolis, across the square from "
               "the cathedral; the player hunts him from the museum's roof.",
         zones=[("cathedral square", -35, 35, -45, -16, 0), roof_zone("Necropolis Hill", 0, -80, 80, 7, 24)],
         scenery=[building("Necropolis Hill", 0, -80, 80, 7, 24, "grass", "#4d6b3a"),
                  cover("Knox Column", 0, -89, 3, 6, 3, "sandstone", "#9a8a74", y=7),
                  cover("Tomb 1", -25, -89, 4, 2.5, 3, "sandstone", "#8a8274", y=7),
                  cover("Tomb 2", 25, -89, 4, 2.5, 3, "sandstone", "#8a8274", y=7),
                  building("Glasgow Cathedral", 85, -30, 20, 24, 50, "sandstone", "#6b6358"),
                  building("Provand's Lordship", -80, -30, 14, 9, 12, "sandstone", "#9a8a74")],
         extras={2: [rifle_roof("Necropolis Watcher")]}),
    dict(number=8, name="Kelvingrove Park", short="Park", vantage="Kelvingrove Gallery", height=14, length=60, depth=22,
         vantage_material="sandstone", vantage_color="#b0604a", per_step=4, ground_name="Kelvingrove Park",
         ground_material="grass", ground_color="#4d6b3a",
         story="long sight lines across the park: rangers patrol the river path and the slope below the "
               "university; the player drops them from the gallery's roof. Deer and a rabbit graze the "
               "lawns below the gallery: leave them be.",
         animals=[animal("Park Deer 1", "Deer", -20, -12, yaw=200), animal("Park Deer 2", "Deer", 14, -10, yaw=150),
                  animal("Park Rabbit", "Rabit", 4, -6, walk=18, yaw=90)],
         zones=[("river path", -40, 40, -50, -16, 0), roof_zone("Gilmorehill", 0, -85, 100, 6, 26)],
         scenery=[building("Gilmorehill", 0, -85, 100, 6, 26, "grass", "#557a40"),
                  building("University Tower", 0, -95, 12, 30, 10, "sandstone", "#8a8274"),
                  cover("Stewart Fountain", -60, -30, 6, 4, 6, "sandstone", "#b89a74"),
                  building("Kelvin Hall", 90, -20, 24, 14, 40, "sandstone", "#a8604a")],
         extras={1: [walker("Park Keeper")], 3: [rifle_roof("Gilmorehill Sniper")]}),
    dict(number=9, name="Govan dry dock", short="Dock", vantage="Pump House", height=12, length=62, depth=18,
         vantage_color="#6b3a30", per_step=4, ground_name="Dockside", ground_color="#55585c",
         story="the Ferrymen's armoury sits in a Govan dry dock under the cranes; the player fights through "
               "the soldiers from the pump house roof and leaves the cranes standing empty.",
         zones=[("dockside", -42, 42, -48, -16, 0), roof_zone("Dock Office", 30, -78, 24, 8, 12)],
         scenery=[building("Dock Office", 30, -78, 24, 8, 12, color="#7d4a3d"),
                  ("Water", "Dry Dock", dict(position=v(-20, 0.05, -80), size=v(40, 14))),
                  *crane("Crane 1", -40, -95), *crane("Crane 2", 0, -95), *crane("Crane 3", 60, -95, 40),
                  building("Fitting Shed", -95, -30, 20, 16, 50, "metal", "#6b7076"),
                  cover("Steel Plates", -50, -68, 6, 1.2, 3, "metal", "#5a5e62")],
         extras={0: [car("Armoury Truck")], 2: [rifle_roof("Office Roof Sniper")]}),
    dict(number=10, name="Hielanman's Umbrella", short="Umbrella", vantage="Central Station Roof", height=16, length=70, depth=24,
         vantage_material="glass", vantage_color="#6f8a99", per_step=5,
         story="rush hour under the railway bridge on Argyle Street: two chiefs change trains at Central Station; "
               "the player stops them from the station roof before they reach the platforms.",
         zones=[("Argyle Street", -45, 45, -40, -16, 0), roof_zone("Railway Bridge", 0, -60, 110, 8, 10)],
         scenery=[building("Railway Bridge", 0, -60, 110, 8, 10, "metal", "#3c4046"),
                  building("Argyle Street Shops", 0, -85, 100, 12, 14, "sandstone", "#b89a74"),
                  building("Hope Street Block", 95, -20, 20, 18, 40, "sandstone", "#a88a64")],
         divers=["soldier", "soldier"],
         carrier=troop_carrier("Ferrymen Troop Carrier", [-6, 8]),
         extras={1: [rifle_roof("Bridge Spotter")]}),
    dict(number=11, name="Port Dundas", short="Basin", vantage="Distillery Warehouse", height=14, length=66, depth=20,
         vantage_color="#8c4b3c", per_step=5,
         story="barges at the canal basin by the Port Dundas distillery carry the guns north; the player sinks "
               "the escort from the bonded warehouse's roofs, through the fire door between its two halls, "
               "its commandors first.",
         door=4,
         zones=[("wharf", -44, 44, -42, -16, 0), roof_zone("Still House Roof", -30, -72, 30, 8, 12)],
         scenery=[building("Still House", -30, -72, 30, 8, 12, color="#9a5444"),
                  ("Water", "Canal Basin", dict(position=v(20, 0.05, -75), size=v(50, 16))),
                  building("Distillery Chimney", 60, -90, 5, 34, 5, "brick", "#7a4438"),
                  building("Maltings", -95, -25, 22, 14, 40, color="#8c4b3c"),
                  cover("Whisky Casks", 30, -56, 6, 1.2, 2)],
         extras={2: [walker("Wharf Guard")], 3: [rifle_roof("Still House Sniper")]}),
    dict(number=12, name="Springburn yards", short="Yard", vantage="Signal Box Row", height=12, length=70, depth=16,
         vantage_color="#7d4a3d", per_step=5, ground_name="Railway Yard", ground_material="gravel", ground_color="#5a554e",
         story="freight wagons in the Springburn railway yards hold the Ferrymen's stock; soldiers guard every "
               "line, and the player leaves none standing. Rabbits live along the sidings.",
         animals=[animal("Siding Rabbit 1", "Rabit", -10, -8, walk=20, yaw=60),
                  animal("Siding Rabbit 2", "Rabit", 12, -6, walk=20, yaw=300)],
         zones=[("tracks", -48, 48, -46, -16, 0), roof_zone("Engine Shed Roof", 0, -75, 60, 9, 14)],
         scenery=[building("Engine Shed", 0, -75, 60, 9, 14, "brick", "#6b3a30"),
                  *[cover(f"Wagon {i + 1}", -45 + 18 * i, -58, 12, 1.2, 3, "metal", ["#5a3a2a", "#3c4046"][i % 2]) for i in range(6)],
                  building("Water Tower", -90, -50, 8, 18, 8, "metal", "#55595e"),
                  building("Works Hall", 95, -20, 24, 14, 40, "metal", "#6b7076")],
         extras={0: [car("Yard Lorry")], 3: [rifle_roof("Shed Roof Sniper")]}),
    dict(number=13, name="Hampden Park", short="Stadium", vantage="North Stand", height=18, length=70, depth=24,
         vantage_material="concrete", vantage_color="#8e9296", parapet_color="#d0d4d8", per_step=5,
         ground_name="Pitch", ground_material="grass", ground_color="#3f7a3a",
         story="cup final night: the Ferrymen hold a parley on the pitch and in the south stand; rangers ring "
               "the terraces, and the player thins them out from the roof of the north stand.",
         zones=[("pitch", -45, 45, -50, -16, 0), roof_zone("South Terrace", 0, -78, 100, 6, 14)],
         scenery=[building("South Terrace", 0, -78, 100, 6, 14, "concrete", "#8e9296"),
                  building("South Stand", 0, -92, 110, 16, 14, "concrete", "#9ea2a6"),
                  building("East Stand", 95, -40, 14, 14, 80, "concrete", "#8e9296"),
                  building("West Stand", -95, -40, 14, 14, 80, "concrete", "#8e9296"),
                  cover("Goal North", 0, -17.5, 7, 2.4, 0.4, "metal", "#e0e0dc"),
                  cover("Goal South", 0, -60, 7, 2.4, 0.4, "metal", "#e0e0dc")],
         extras={1: [rifle_roof("Terrace Sniper")], 3: [rifle_roof("Terrace Rocketeer", "rocketLauncher")]}),
    dict(number=14, name="Riverside Museum quay", short="Quay", vantage="Riverside Museum", height=14, length=66, depth=22,
         vantage_material="metal", vantage_color="#9aa4aa", per_step=5,
         story="the crew wants the quay by the Riverside Museum for a handover; commandors run the floor, and "
               "the player holds the quay from the museum's roof until the boat turns back.",
         zones=[("quay", -44, 44, -44, -16, 0), roof_zone("Tall Ship Deck", 20, -72, 40, 4, 10)],
         scenery=[building("Tall Ship Deck", 20, -72, 40, 4, 10, "wood", "#5a4030"),
                  cover("Main Mast", 20, -75, 1, 20, 1, "wood", "#4a3020", y=4),
                  ("Water", "River Clyde", dict(position=v(0, -2.5, -95), size=v(300, 40))),
                  building("Transport Sheds", -95, -25, 22, 12, 40, "metal", "#6b7076")],
         divers=["ranger", "soldier"],
         carrier=troop_carrier("Ferrymen Launch Helicopter", [-8, 6]),
         extras={2: [rifle_roof("Deck Sniper")]}),
    dict(number=15, name="Queen Street station", short="Concourse", vantage="Station Hotel", height=14, length=70, depth=20,
         vantage_material="sandstone", vantage_color="#b89a74", per_step=5,
         story="the last train from Queen Street: soldiers pack the concourse to see a shipment off; the player "
               "breaks through from the hotel roof at close range, past the roof door of the hotel's east wing.",
         door=5,
         zones=[("concourse", -45, 45, -36, -14, 0), roof_zone("Platform Canopy", 0, -62, 100, 6, 12)],
         scenery=[building("Platform Canopy", 0, -62, 100, 6, 12, "metal", "#55595e"),
                  *[cover(f"Train Carriage {i + 1}", -40 + 40 * i, -82, 26, 3.6, 3.2, "metal", "#2f4f7a") for i in range(3)],
                  building("Dundas Street Block", 95, -20, 20, 16, 40, "sandstone", "#a88a64"),
                  cover("Ticket Barrier", 0, -40, 30, 1, 0.3, "metal", "#3c4046")],
         extras={0: [walker("Concourse Guard")], 4: [rifle_roof("Canopy Sniper")]}),
    dict(number=16, name="Kingston Bridge interchange", short="Interchange", vantage="Anderston Tower", height=20, length=70, depth=20,
         vantage_material="concrete", vantage_color="#8e9296", per_step=5,
         story="three chiefs meet on the slip roads where the M8 crosses the Clyde; the player covers the "
               "interchange from the office tower at Anderston.",
         zones=[("slip road", -45, 45, -44, -16, 0), roof_zone("Flyover", 0, -70, 120, 8, 14)],
         scenery=[building("Flyover", 0, -70, 120, 8, 14, "concrete", "#9ea2a6"),
                  wall("Flyover Barrier", 0, -77.2, 120, 1, 0.4, y=8),
                  building("Kingston Bridge Pier 1", -40, -100, 6, 14, 6, "concrete", "#8e9296"),
                  building("Kingston Bridge Pier 2", 40, -100, 6, 14, 6, "concrete", "#8e9296"),
                  ("Roof", "Kingston Bridge Deck", dict(position=v(0, 14, -100), size=v(140, 1.2, 16), material="concrete", color="#9ea2a6")),
                  building("Anderston Block", -95, -20, 20, 24, 40, "concrete", "#8e9296")],
         extras={0: [car("Getaway Saloon", 7)], 2: [rifle_roof("Flyover Sniper")],
                 4: [rifle_roof("Flyover Rocketeer", "rocketLauncher")]}),
    dict(number=17, name="Sighthill estate", short="Estate", vantage="Fountainwell Court", height=20, length=56, depth=18,
         vantage_material="concrete", vantage_color="#9ea2a6", parapet_color="#c0c4c8", per_step=5,
         story="the Ferrymen train recruits among the Sighthill tower blocks; rangers keep watch from the "
               "roofs of the low blocks, and the player works down the row from a tower's roof.",
         zones=[("estate green", -44, 44, -60, -16, 0), roof_zone("Pinkston Block Roof", -25, -72, 30, 10, 14),
                roof_zone("Kennedy Block Roof", 25, -72, 30, 12, 14)],
         scenery=[building("Pinkston Block", -25, -72, 30, 10, 14, "concrete", "#8e9296"),
                  building("Kennedy Block", 25, -72, 30, 12, 14, "concrete", "#9ea2a6"),
                  building("Tower Block 1", -60, -100, 16, 60, 16, "concrete", "#a8acb0"),
                  building("Tower Block 2", 0, -105, 16, 60, 16, "concrete", "#a8acb0"),
                  building("Tower Block 3", 60, -100, 16, 60, 16, "concrete", "#a8acb0"),
                  cover("Play Park", -30, -30, 4, 1, 4, "metal", "#a03a2a")],
         extras={1: [rifle_roof("Block Roof Sniper")], 3: [walker("Estate Runner")]}),
    dict(number=18, name="Cathkin Braes", short="Braes", vantage="Transmitter Hut Ridge", height=10, length=64, depth=20,
         vantage_material="grass", vantage_color="#557a40", parapet_color="#6b6358", per_step=5,
         ground_name="Braes", ground_material="grass", ground_color="#4d6b3a",
         story="from the Cathkin Braes the whole city lies open; commandors run the Ferrymen's radio mast on the "
               "knoll below, and the player silences it from the ridge. Deer and rabbits share the braes.",
         animals=[animal("Braes Deer", "Deer", -72, -26, yaw=120), animal("Braes Rabbit 1", "Rabit", 70, -34, walk=20),
                  animal("Braes Rabbit 2", "Rabit", -66, -44, walk=20, yaw=240)],
         zones=[("braes", -44, 44, -46, -16, 0), roof_zone("Mast Knoll", 0, -75, 70, 5, 18)],
         scenery=[building("Mast Knoll", 0, -75, 70, 5, 18, "grass", "#557a40"),
                  cover("Radio Mast", 0, -82, 2, 40, 2, "metal", "#c04030", y=5),
                  cover("Mast Cabin", 15, -82, 6, 2.6, 4, "metal", "#55595e", y=5),
                  cover("Gorse 1", -70, -30, 8, 1.5, 6, "grass", "#3f5a30"), cover("Gorse 2", 70, -40, 8, 1.5, 6, "grass", "#3f5a30"),
                  building("Reservoir Bank", -95, -60, 20, 4, 40, "grass", "#557a40")],
         extras={0: [rifle_roof("Knoll Sniper")], 3: [walker("Braes Patrol")]}),
    dict(number=19, name="Glasgow Airport apron", short="Apron", vantage="Terminal Roof", height=14, length=72, depth=24,
         vantage_material="glass", vantage_color="#7f9aa8", per_step=5, ground_name="Apron", ground_material="concrete",
         ground_color="#8a8c88",
         story="the Ferrymen's last cargo plane loads on the apron at Abbotsinch; soldiers everywhere and a "
               "gunship on escort, and the player keeps it from leaving from the terminal's roof (the "
               "gunship with the rocket launcher).",
         zones=[("apron", -46, 46, -58, -16, 0), roof_zone("Cargo Shed Roof", -35, -74, 30, 8, 14)],
         scenery=[building("Cargo Shed", -35, -74, 30, 8, 14, "metal", "#6b7076"),
                  cover("Cargo Plane Fuselage", 35, -80, 6, 6, 36, "metal", "#d8d8d0"),
                  cover("Cargo Plane Wing", 35, -80, 44, 1, 6, "metal", "#c8c8c0", y=3),
                  building("Control Tower", 95, -30, 10, 30, 10, "concrete", "#9ea2a6"),
                  cover("Baggage Carts", -60, -30, 6, 1.2, 2, "metal", "#3c4046")],
         divers=["soldier", "soldier", "ranger"],
         carrier=troop_carrier("Ferrymen Cargo Helicopter", [-8, 4, 14]),
         extras={0: [car("Fuel Bowser", 5)], 2: [rifle_roof("Cargo Shed Sniper")],
                 1: [gunship("Escort Gunship")], 4: [rifle_roof("Cargo Shed Rocketeer", "rocketLauncher")]}),
    dict(number=20, name="City Chambers", short="Chambers", vantage="City Chambers Roof", height=16, length=76, depth=24,
         vantage_material="sandstone", vantage_color="#c8a878", parapet_color="#a88a64", per_step=5,
         story="Callum Reid, the Ferryman himself, and two of his chiefs hold the City Chambers and the square; "
               "the player finishes the Ferrymen tonight from the Chambers' own roof, through the roof door "
               "of its banqueting hall wing.",
         door=5,
         zones=[("George Square", -46, 46, -54, -16, 0), roof_zone("Cenotaph Terrace", 0, -74, 60, 4, 12)],
         scenery=[building("Cenotaph Terrace", 0, -74, 60, 4, 12, "sandstone", "#b89a74"),
                  cover("Cenotaph", 0, -77, 4, 6, 3, "sandstone", "#9a8a74", y=4),
                  building("Millennium Hotel", -40, -95, 50, 20, 14, "sandstone", "#a88a64"),
                  building("Post Office Block", 40, -95, 50, 20, 14, "sandstone", "#c2a27a"),
                  building("Cochrane Street Block", 98, -30, 18, 18, 50, "sandstone", "#b89a74"),
                  cover("Statue Plinth 1", -30, -58, 3, 1.2, 3, "sandstone", "#8a8274"),
                  cover("Statue Plinth 2", 30, -58, 3, 1.2, 3, "sandstone", "#8a8274")],
         divers=["soldier", "ranger"],
         carrier=troop_carrier("Ferrymen Escape Helicopter", [-6, 8]),
         extras={3: [car("Reid's Car", 6)]}),
]

# The places whose geometry lives in content/places/ for the Daily and Support missions to share.
SHARED = range(4, 11)


def place_file(place):
    """The place file of a place: "george_square.xml"."""
    return "".join(c if c.isalnum() else "_" for c in place["name"].lower().replace("'", "")).strip("_") + ".xml"
