#pragma once
// How a character's parts are drawn from its procedural pose (engine/anim CharacterPose): the parts
// stay where the scene puts them (hit zones and colliders do not move); only the drawn shapes bend.
// Every matrix here is in the character root's own space (+y up, +z forward, feet at the origin).
//
// A crouch folds the legs and lowers the upper body; the walk cycle swings the legs and bobs the
// torso; the aim turns the torso and tilts the head and the gun; a reload dips the gun; a hit throws
// the upper body back for a moment; a death tips the whole body backwards about the feet.

#include <string_view>

#include "engine/anim/CharacterPose.hpp"
#include "engine/core/Math.hpp"

namespace eng {

enum class BodyRegion {
    Other,  // anything else on the character: it only falls with the body
    Head,
    Torso,
    Legs,      // both legs as one part
    LeftLeg,   // a leg of its own: the two swing against each other while walking
    RightLeg,
    Held,   // what the hands hold (a rifle, a tube): above the hips and not a named part
};

// The region a name or tag stands for ("Head", "Body", "Legs", "Leg L", "Leg R"); Other for any other.
BodyRegion namedBodyRegion(std::string_view name, std::string_view tag);

// Which region a drawn part belongs to: by its name or tag, else a part above the hips counts as held.
// A part below a named one (a helmet under "Head", a boot under "Leg L") belongs to that one's region:
// the renderer looks up the part's parents for a name before it falls back on the height.
BodyRegion bodyRegionOf(std::string_view name, std::string_view tag, float rootLocalHeight, float characterHeight);

// The transform to apply, in root space, to a part of `region` of a character `characterHeight` tall.
// The rest pose (a default CharacterPose) gives the identity.
Mat4 poseMatrix(const CharacterPose& pose, BodyRegion region, float characterHeight = 1.8f);

}  // namespace eng
