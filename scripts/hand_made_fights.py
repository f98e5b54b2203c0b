"""The Daily and Support fights at the hand-made places 1 to 3 (Finnieston docks, Broomielaw quay, Clyde
Arc), for scripts/make-mission-levels.

Those places are irregular (two roofs and a gantry, a firewall, a skewed bridge), so the builder's one
vantage over one field does not fit them: each fight is written out here. A fight has its own vantage
(another roof of the place, or Primary's roofs walked the other way), its own firing positions and its
own riflemen's spots, so a player who knows Primary n meets another fight at the same place. The ranks
are written with the spots and held to the catalogue's counts by the script; names, facing and the
templates come from the script.

A fight: `start` (position, yaw), `steps` (each a comment, its firing position (position, yaw, name) and
its riflemen: kind, position, alert points and optionally `behaviour`), `divers` (the kinds the place's
troop carrier drops into step 0) and `keep` (what of the Primary level's own actors comes along: "door",
"animals", "carrier", "gunship").
Rangers and commandors fight where they stand (commandors have no alert points), so they stand where
the firing position sees them; soldiers and chiefs run to their alert points, the last of which the
firing position sees.
"""


def rifleman(kind, position, alert=(), behaviour=None):
    return dict(kind=kind, position=position, alert=list(alert), behaviour=behaviour)


def step(comment, fp, *riflemen):
    return dict(comment=comment, fp=fp, riflemen=list(riflemen))


FIGHTS = {
    # Finnieston docks at dawn, from the harbour office's roof across the quay: the crew waits by the
    # warehouse fronts and on their roofs, the chief by the bonded warehouse's doors.
    ("GlasgowDaily", 1): dict(
        start=((34, 8, -39), 0),
        steps=[
            step("The quay's river side, by the green container.", ((22, 8, -32), -15, "Office Roof West"),
                 rifleman("soldier", (4, 0, -24), [(0, 0, -22)]),
                 rifleman("soldier", (-14, 0, -30), [(-18, 0, -28), (-16, 0, -33)], behaviour="AIMING_RANDOM")),
            step("The lookouts on the Clydeside roof and the gantry.",
                 ((28, 8, -32), 0, "Office Roof Middle"),
                 rifleman("ranger", (-5, 10, 30), [(-9, 10, 31)]),
                 rifleman("soldier", (10, 10, 30), [(12, 10, 29.6)])),
            step("The courier's chief by the bonded warehouse and his man at the fire escape's foot.",
                 ((34, 8, -32), 10, "Office Roof East"),
                 rifleman("chief", (30, 0, 12), [(36, 0, 16), (24, 0, 14)]),
                 rifleman("soldier", (58, 0, 20), [(62, 0, 26)])),
        ],
        keep=()),
    # Finnieston docks at night, from the pump house's low roof at the quay's west end: the crew comes
    # along the quay, a ranger holds the harbour office's roof, the chief the Clydeside roof.
    ("GlasgowSupport", 1): dict(
        start=((-49, 5, -33), 45),
        steps=[
            step("The quay's west end, between the pump house and the red container.",
                 ((-41.5, 5, -27.5), 40, "Pump House North-East"),
                 rifleman("soldier", (-30, 0, -12), [(-26, 0, -10)]),
                 rifleman("soldier", (-20, 0, -24), [(-16, 0, -22)], behaviour="AIMING_RANDOM")),
            step("The harbour office's roof and the river's edge, where the divers go down.",
                 ((-41.5, 5, -31), 90, "Pump House East"),
                 rifleman("ranger", (26, 8, -35), [(30, 8, -36)]),
                 rifleman("soldier", (2, 0, -44), [(-4, 0, -46)])),
            step("The chief on the Clydeside roof, a soldier by the crates below it.",
                 ((-45, 5, -26.8), 10, "Pump House North"),
                 rifleman("chief", (-20, 10, 25), [(-24, 10, 25), (-16, 10, 25.5)]),
                 rifleman("soldier", (-8, 0, 12), [(-6, 0, 10)])),
        ],
        keep=()),
    # Broomielaw quay at noon, from the Tradeston shed's roof across the river: the troop carrier's
    # divers and the crew on the quay road, the boat's deck, the Atlantic Quay and Chambers roofs.
    ("GlasgowDaily", 2): dict(
        start=((-24, 6, -78), 0),
        divers=["soldier", "soldier"],
        steps=[
            step("The quay road: the divers and a soldier by the Broomielaw's west end.",
                 ((-18, 6, -69.8), 0, "Shed Roof West"),
                 rifleman("soldier", (-32, 0, -10), [(-36, 0, -8)])),
            step("The boat's deck and a lookout on Atlantic Quay's roof.", ((-6, 6, -69.8), 15, "Shed Roof Middle"),
                 rifleman("soldier", (14, 1.5, -37), [(10, 1.5, -36.5)]),
                 rifleman("ranger", (20, 14, 25), [(24, 14, 25)])),
            step("The chief at the rifle crates, his commandor on the Chambers' roof, a soldier on the deck.",
                 ((3, 6, -69.8), 10, "Shed Roof East"),
                 rifleman("chief", (12, 0, -22), [(16, 0, -20), (8, 0, -24)]),
                 rifleman("commandor", (-15, 14, 25)),
                 rifleman("soldier", (25, 1.5, -38), [(24, 1.5, -40.5)])),
        ],
        keep=("door", "animals", "carrier")),
    # Broomielaw quay: the player covers the quay from the roofs, walking them east to west through the
    # roof door; the crew holds the boat, the far bank and the Tradeston shed.
    ("GlasgowSupport", 2): dict(
        start=((28.5, 14, 34), 180),
        divers=["soldier", "soldier"],
        steps=[
            step("The divers on the quay road and a soldier on the boat's deck.",
                 ((24, 14, 23), 190, "Atlantic Roof East"),
                 rifleman("soldier", (16, 1.5, -37), [(12, 1.5, -36)])),
            step("The far bank: a soldier on the Tradeston bank and a ranger further east.",
                 ((6, 14, 23), 180, "Atlantic Roof West"),
                 rifleman("soldier", (10, 0, -66), [(14, 0, -64)]),
                 rifleman("ranger", (40, 0, -66), [(42, 0, -67)])),
            step("Beyond the roof door: the chief at the quay's west end, a commandor on the shed's roof.",
                 ((-14, 14, 23), 170, "Chambers Roof East"),
                 rifleman("chief", (-34, 0, -22), [(-30, 0, -26), (-38, 0, -24)]),
                 rifleman("commandor", (-20, 6, -74)),
                 rifleman("soldier", (-2, 0, -27), [(2, 0, -28)])),
        ],
        keep=("door", "animals", "carrier")),
    # The Clyde Arc from the Pacific Quay studios' roof on the south bank: the rangers on the Arc, the
    # north bank's road, the chief on the hotel's roof and his commandor on the offices'. No gunship.
    ("GlasgowDaily", 3): dict(
        start=((36, 10, -57), -20),
        steps=[
            step("Pacific Quay below the studios.", ((16, 10, -43), -10, "Studios Roof West"),
                 rifleman("soldier", (-6, 0, -30), [(-10, 0, -28)]),
                 rifleman("soldier", (8, 0, -28), [(12, 0, -27)], behaviour="AIMING_RANDOM")),
            step("The rangers watching the traffic on the Arc.", ((26, 10, -43), -10, "Studios Roof Middle"),
                 rifleman("ranger", (-2, 0, -14.2)),
                 rifleman("ranger", (4, 0, 19.8)),
                 rifleman("soldier", (1.5, 0, 4), [(3, 0, 8)])),
            step("The north bank's road, by the bus shelter and the parked van.", ((30, 10, -43), -20, "Studios Roof"),
                 rifleman("soldier", (-5, 0, 30), [(-2, 0, 32)]),
                 rifleman("soldier", (25, 0, 36), [(28, 0, 38)])),
            step("The chief on the hotel's roof and his commandor on the offices'.",
                 ((35.5, 10, -43), -25, "Studios Roof East"),
                 rifleman("chief", (-30, 16, 45), [(-26, 16, 44), (-34, 16, 46)]),
                 rifleman("commandor", (5, 16, 50))),
        ],
        keep=()),
    # The Clyde Arc from the festival shed's roof: the ambush on the van crossing the Arc, from Pacific
    # Quay over the deck to the north bank; the Ferrymen gunship covers it (bringing it down wins).
    ("GlasgowSupport", 3): dict(
        start=((-39, 6, -50), 30),
        steps=[
            step("Pacific Quay by the barriers.", ((-21.5, 6, -40.5), 70, "Festival Roof East"),
                 rifleman("soldier", (-4, 0, -28), [(0, 0, -27)]),
                 rifleman("soldier", (14, 0, -34), [(10, 0, -36)])),
            step("The ambush party on the Arc's deck.", ((-30, 6, -39.8), 35, "Festival Roof North"),
                 rifleman("ranger", (-3.4, 0, -9.4)),
                 rifleman("ranger", (7.4, 0, 14.4)),
                 rifleman("soldier", (-1, 0, 2), [(-3, 0, -4)])),
            step("The north bank: by the parked van and before the hotel.", ((-24, 6, -39.8), 30, "Festival Roof North-East"),
                 rifleman("soldier", (10, 0, 30), [(6, 0, 28)]),
                 rifleman("soldier", (-25, 0, 34), [(-28, 0, 36)])),
            step("The chief on the hotel's roof and his commandor at the Arc's north end.",
                 ((-38, 6, -39.8), 10, "Festival Roof West"),
                 rifleman("chief", (-34, 16, 43), [(-30, 16, 42), (-38, 16, 43)]),
                 rifleman("commandor", (-3, 0, 30))),
        ],
        keep=("gunship",)),
}
