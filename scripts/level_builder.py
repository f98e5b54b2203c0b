"""The level builder the level scripts share (scripts/make-glasgow-levels, scripts/make-mission-levels).

A level is a place: a vantage the player works along (a roof, a deck, a stand, a crag), one firing
position per step, and a field below it where the step's enemies stand, with the place's own scenery
around. The scenery stands where it can't block a sight line: behind the enemies as the player sees them,
beside the field, or behind the vantage. The level tests (and `longshot level check`) hold the result to
the level contract; the builder only saves typing.
"""
import math
import random
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LEVELS = ROOT / "content" / "levels"
PLACES = ROOT / "content" / "places"
CATALOGUE = ROOT / "content" / "CustomData" / "GameData.xml"


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def vec(*v):
    return " ".join(fmt(x) for x in v)


def catalogue_counts(season="Glasgow", series="Primary"):
    """The catalogue's four counts and recommended gun of every mission of a series, by number."""
    root = ET.parse(CATALOGUE).getroot()
    levels = root.find("Seasons").find(season).find("Series").find(series).find("Levels")
    out = {}
    for level in levels:
        n = int(level.find("number").text)
        out[n] = {k: int(level.find(k).text) for k in ("chief", "commandor", "ranger", "soldier")}
        out[n]["gun"] = level.find("gun").text
    return out


class Level:
    def __init__(self, number, name, story):
        self.number, self.name, self.story = number, name, story
        self.title = f"Level {number}"  # the first words of the file's comment
        self.time_of_day = None  # "dusk" or "night"; the day when None
        self.dressing = None  # "none" leaves out the city's detail (open country); the city's when None
        self.place = None  # the place file the geometry lives in, relative to the level file
        self.geometry = []  # the place's pieces (its place file's, when it has one)
        self.own = []  # pieces of this level alone, laid out along its own firing positions (a firewall)
        self.steps = []
        self.extra = []
        self.start = None
        self.names = set()

    def piece(self, kind, name, **attrs):
        self.geometry.append((kind, name, attrs))

    def own_piece(self, kind, name, **attrs):
        self.own.append((kind, name, attrs))

    writer = "scripts/make-glasgow-levels"

    @staticmethod
    def piece_lines(pieces):
        return [f'<{kind} name="{name}" ' + " ".join(f'{k}="{v}"' for k, v in attrs.items()) + "/>"
                for kind, name, attrs in pieces]

    def place_xml(self, story):
        """The level's geometry as a place file of content/places/, for levels that share it."""
        out = ['<?xml version="1.0" encoding="utf-8"?>', f"<!-- {self.name}: {story}",
               f"     Written by {self.writer}; format: docs/levels.md (places). North is +z. -->",
               f'<Place name="{self.name}">']
        out.extend("  " + line for line in self.piece_lines(self.geometry))
        out.append("</Place>")
        return "\n".join(out) + "\n"

    def xml(self, templates):
        out = ['<?xml version="1.0" encoding="utf-8"?>']
        out.append(f"<!-- {self.title}, {self.name}: {self.story}")
        out.append(f"     Written by {self.writer}; format: docs/levels.md. North is +z. -->")
        light = f' timeOfDay="{self.time_of_day}"' if self.time_of_day else ""
        light += f' dressing="{self.dressing}"' if self.dressing else ""
        out.append(f'<Level name="{self.name}"{light}>')
        out.append("  <Templates>")
        for t in templates:
            out.append("    <Rifleman " + " ".join(f'{k}="{v}"' for k, v in t.items()) + "/>")
        out.append("  </Templates>")
        out.append("")
        out.append("  <Geometry>")
        if self.place:
            out.append(f'    <Place file="{self.place}"/>')
        else:
            out.extend("    " + line for line in self.piece_lines(self.geometry))
        out.extend("    " + line for line in self.piece_lines(self.own))
        out.append("  </Geometry>")
        out.append("")
        out.append(f'  <PlayerStart position="{vec(*self.start[0])}" yaw="{fmt(self.start[1])}"/>')
        for xml in self.extra:
            out.append("")
            out.extend("  " + line for line in xml)
        for step in self.steps:
            out.append("")
            out.append(f"  <!-- {step['comment']} -->")
            out.append("  <Step>")
            fp, yaw, fpname = step["fp"]
            out.append(f'    <FiringPosition name="{fpname}" position="{vec(*fp)}" yaw="{fmt(yaw)}"/>')
            for line in step["body"]:
                out.append("    " + line)
            out.append("  </Step>")
        out.append("</Level>")
        return "\n".join(out) + "\n"


def templates_for(m):
    """The riflemen's settings per kind for mission m (4..20)."""
    t = (m - 4) / 16.0
    health = round(100 + 40 * t)
    rate = round(1.1 - 0.3 * t, 2)
    dmg = round(2.0 + 1.0 * t, 2)
    score = 120 + 10 * (m - 3)
    cash = 20 + 2 * (m - 3)
    return [
        dict(kind="Soldiers", Health=health, score=score, cashReward=cash, fireRate=rate, bulletDamage=dmg,
             aimingX=15, aimingY=8, StandingAnim="0.5 0.8", randomStanding="true", ragdoll="true"),
        dict(kind="Rangers", Health=health, score=score + 60, cashReward=cash + 10, fireRate=round(rate + 0.2, 2),
             bulletDamage=dmg, StandingAnim="0.8", ragdoll="true"),
        dict(kind="RoofTarget", Health=health - 10, score=score + 50, cashReward=cash + 8, fireRate=round(rate + 0.1, 2),
             bulletDamage=dmg, behaviour="StandingRoof", aimingX=6, aimingY=3, ragdoll="true"),
        dict(kind="rocketLauncher", Health=health + 20, score=score + 140, cashReward=cash + 25, StandingAnim="0.5",
             ragdoll="false"),
        dict(kind="Commandors", Health=health + 20, score=score + 120, cashReward=cash + 20, fireRate=round(rate + 0.2, 2),
             bulletDamage=dmg, behaviour="AIMING_PLAYER", StandingAnim="0.5", ragdoll="true"),
        dict(kind="Chiefs", Health=health + 60, score=score + 380, cashReward=cash + 60, fireRate=rate, bulletDamage=dmg,
             runSpeed=7, StandingAnim="0.8", PingPong="true", ragdoll="true"),
    ]


PER_STEP = 3  # riflemen of the catalogue per step: how many shoot at once
PER_STEP_SLOW_GUN = 3
SLOW_GUNS = ("Sniper", "Shotgun")  # the bolt-action rifle and the shotgun: one shot, then a wait
FP_Z = 1.2  # the firing positions: 1.2 m north of the roof's south edge, behind the parapet

KIND_LABEL = {"chief": "Chiefs", "commandor": "Commandors", "ranger": "Rangers", "soldier": "Soldiers"}
KIND_WORD = {"chief": "Chief", "commandor": "Commandor", "ranger": "Ranger", "soldier": "Soldier"}


def build(place, counts, number=None, seed=None, per_step=None):
    """place: one of the places. counts: the catalogue's four counts for the mission. number: the mission's
    number (the place's own by default); seed: the enemies' placing (1000 + number by default);
    per_step: riflemen of the catalogue per step (PER_STEP, or PER_STEP_SLOW_GUN for a slow gun)."""
    m = place["number"] if number is None else number
    rnd = random.Random(1000 + m if seed is None else seed)
    lv = Level(m, place["name"], place["story"])
    H, L, D = place["height"], place["length"], place["depth"]
    x0 = place.get("x0", 0)
    # The ground: the vantage's street north, the field south.
    lv.piece("Ground", place.get("ground_name", "Street"), position=vec(0, 0, -40), size=vec(320, 220),
             material=place.get("ground_material", "asphalt"), color=place.get("ground_color", "#4a4d52"))
    # The vantage: one long building whose south edge is z = 0, with a knee-high parapet.
    lv.piece("Building", place["vantage"], position=vec(x0, 0, D / 2), size=vec(L, H, D),
             material=place.get("vantage_material", "brick"), color=place.get("vantage_color", "#9a5444"))
    lv.piece("Wall", place["vantage"] + " Parapet", position=vec(x0, H, 0.125), size=vec(L, 0.5, 0.25),
             color=place.get("parapet_color", "#7d4a3d"))
    for kind, name, attrs in place.get("scenery", []):
        lv.piece(kind, name, **attrs)
    # The player starts a few metres west of the first firing position, facing the field, so the walk
    # there runs along the parapet (a walk in from the north would end with the parapet's top in the way
    # of the near shots).
    lv.start = ((x0 - L / 2 + 1.5, H, FP_Z), 180)

    # The enemies of each kind, spread over the steps: chiefs last, commandors with them, the rest in turn.
    pool = []
    for kind in ("soldier", "ranger"):
        pool += [kind] * counts[kind]
    rnd.shuffle(pool)
    divers = place.get("divers", [])  # kinds the troop carrier drops (taken from the counts)
    for kind in divers:
        pool.remove(kind)
    bosses = ["commandor"] * counts["commandor"] + ["chief"] * counts["chief"]
    # A slow gun (the bolt-action Sniper, the Shotgun) meets fewer riflemen at once.
    if per_step is None:
        per_step = PER_STEP_SLOW_GUN if counts["gun"] in SLOW_GUNS else PER_STEP
    total = len(pool) + len(bosses)
    n_steps = max(1, math.ceil(total / per_step))
    groups = [[] for _ in range(n_steps)]
    i = 0
    for kind in pool:
        groups[i % n_steps].append(kind)
        i += 1
    # Bosses go to the later steps, commandors before chiefs.
    for j, kind in enumerate(bosses):
        groups[n_steps - 1 - (j % n_steps)].append(kind)
    extras = place.get("extras", {})  # step -> list of extra actors ("roof", "rocket", "car", "walker")

    xs = [x0 - L / 2 + 5 + (L - 10) * (k / max(1, n_steps - 1)) for k in range(n_steps)] if n_steps > 1 else [x0]
    zones = place["zones"]  # surfaces the enemies stand on: (name, x_min, x_max, z_min, z_max, y)
    counters = {}
    taken = []

    def name_for(kind):
        word = place.get("words", {}).get(kind, KIND_WORD[kind])
        counters[word] = counters.get(word, 0) + 1
        return f"{place['short']} {word} {counters[word]}"

    def spot(fx, zone_filter=None):
        for _ in range(2000):
            zone = rnd.choice([z for z in zones if zone_filter is None or zone_filter(z)])
            _, xa, xb, za, zb, y = zone
            # Near the vantage the parapet's top would hide a man below it: the ground in front of the
            # vantage is used from a distance a little more than its height; and nobody stands so far to
            # the side that the line of sight runs along the roof.
            zb = min(zb, -(H - y) - 3)
            if za > zb:
                continue
            z = rnd.uniform(za, zb)
            reach = min(28 if y == 0 else 60, 1.1 * (FP_Z - z))
            lo, hi = max(xa, fx - reach), min(xb, fx + reach)
            if lo > hi:
                continue
            x = rnd.uniform(lo, hi)
            if all(math.hypot(x - a, z - b) > 4.5 for a, b in taken):
                taken.append((x, z))
                return x, y, z, zone
        raise SystemExit(f"level {m}: no room left for an enemy")

    def alert_points(x, y, z, zone):
        _, xa, xb, za, zb, _ = zone
        pts = []
        for _ in range(rnd.choice([1, 2])):
            ax = min(max(x + rnd.uniform(-4, 4), xa), xb)
            az = min(max(z + rnd.uniform(-3, 3), za), zb)
            pts.append((ax, y, az))
        return pts

    for s, group in enumerate(groups):
        fx = xs[s]
        fp = (round(fx, 1), H, FP_Z)
        body = []
        for kind in group:
            x, y, z, zone = spot(fx)
            name = name_for(kind)
            yaw = fmt(math.degrees(math.atan2(fx - x, FP_Z - z)))
            behaviour = ""
            if kind == "soldier" and rnd.random() < 0.3:
                behaviour = ' behaviour="AIMING_RANDOM"'
            pts = alert_points(x, y, z, zone) if kind != "commandor" else []
            head = f'<Rifleman name="{name}" kind="{KIND_LABEL[kind]}"{behaviour} position="{vec(x, y, z)}" yaw="{yaw}"'
            if pts:
                body.append(head + ">")
                for p in pts:
                    body.append(f'  <AlertPoint position="{vec(*p)}"/>')
                body.append("</Rifleman>")
            else:
                body.append(head + "/>")
        for extra in extras.get(s, []):
            body.extend(extra(dict(fx=fx, height=H, spot=spot, rnd=rnd)))
        comment = place.get("step_comments", {}).get(s, f"Step {s}")
        lv.steps.append(dict(fp=(fp, 180, f"{place['short']} Position {s + 1}"), body=body, comment=comment))

    if divers:
        lv.extra.append(place["carrier"](divers, dict(fx=xs[0], height=H)))
    if place.get("door") and place["door"] < n_steps:
        add_firewall(lv, place, (xs[place["door"] - 1] + xs[place["door"]]) / 2)
    if place.get("animals"):
        lv.extra.append(place["animals"])
    return lv


DOOR_Z = 1.8  # the roof door's middle: the walk along the parapet (FP_Z) runs through its doorway
DOOR_WIDTH = 2


def add_firewall(lv, place, x):
    """A firewall across the vantage's roof at x, between two firing positions, with a roof door in
    its gap (the doorway's width and 0.4 for the frame) that opens as the player walks through. It
    belongs to the level, not to its place: it stands between this level's own firing positions."""
    H, D = place["height"], place["depth"]
    gap = (DOOR_WIDTH + 0.4) / 2
    south, north = DOOR_Z - gap, DOOR_Z + gap
    color = place.get("parapet_color", "#7d4a3d")
    lv.own_piece("Wall", place["vantage"] + " Firewall South", position=vec(x, H, south / 2), size=vec(0.4, 2.5, south),
                 color=color)
    lv.own_piece("Wall", place["vantage"] + " Firewall North", position=vec(x, H, (north + D) / 2),
                 size=vec(0.4, 2.5, D - north), color=color)
    lv.extra.append([
        f'<Door name="{place["short"]} Roof Door" position="{vec(x, H, DOOR_Z)}" yaw="90" width="{DOOR_WIDTH}" height="2.2"'
        ' triggerDepth="6">',
        '  <Leaf hinge="left" rotationValue="95" speed="1.5"/>',
        '  <Leaf hinge="right" rotationValue="-95" speed="1.5"/>',
        "</Door>",
    ])
