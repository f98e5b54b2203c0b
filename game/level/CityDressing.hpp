#pragma once
// The detail a level gains from its own pieces, without a line of it in the level's file, so every
// level (those to come too) looks like a city:
//
//   - each building's façades: rows of windows with lintels and sills, a ledge at every floor, a cornice,
//     shop windows and doors on the ground floor of the long sides, a parapet round the roof, and roof
//     gear (vents, air-conditioning boxes, a water tank, an antenna);
//   - the street: a pavement with its kerb round each building that stands on the ground, lamp posts
//     along it, and the level's <Prop> elements (parked cars, benches, trees, lamps, roof gear);
//   - beyond the play area: the ground and the rivers carried on to the horizon, and a skyline of far
//     blocks whose windows the renderer draws ("skyline" material).
//
// All of it is drawn only: no collider, no navigation. Nothing is put where the level's people stand,
// walk or shoot from (the player's positions and the way between them, every enemy and its points),
// nor against another piece (the walkway between two roofs keeps clear of parapets; a wall that
// touches its neighbour gets no windows). Detail is merged into one mesh per building and a few for the
// rest, each with its colours in the mesh, so the city costs a dozen draws.

#include "engine/core/Application.hpp"
#include "game/level/LevelData.hpp"

namespace game {

// The objects below "Dressing" (under `root`): "<building> Facade" per building, "Street", "Trees",
// "Far Ground", "Far Water", "Skyline". A level dressed as "none" gets its props alone.
eng::GameObject& buildCityDressing(eng::Application& app, const LevelData& level, eng::GameObject& root);

}  // namespace game
