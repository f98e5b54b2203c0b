#pragma once
// The player's input record, as the kit reads it every frame. The game's input hub derives from it
// (so the fields keep these names) and fills it from the devices, the touch controls and the automatic
// walk; the kit never writes it. It sits on the player's root object, where the kit's components find it.
//
// The kit's components run after the game's default-order components (their execution order is 48 to
// 52), so what the hub writes in its Update is read in the same frame.
//
// What the kit does with each field:
//   fireHold / firePress   fire an automatic / a single-shot weapon
//   reloadPress            reload the drawn weapon
//   crouchHold             crouch while set; proneHold: each rise toggles lying prone
//   sprintHold             walking forward sprints
//   zoomHold               look through the sights of the drawn weapon while set (the hub toggles it)
//   mouseWheel             through a scope: next (> 0) or previous (< 0) zoom level
//   grenadeHold            each rise throws a grenade without drawing it
//   selectNextPress / selectPrevPress / selectGrenPress   next / previous weapon, next grenade
//   selectWeap0Press..selectWeap9Press   while flag N is set the kit draws slot N (when it holds a
//                          carried weapon and is not drawn already)
//   moveX / moveY          strafe and forward, -1..1 (longer input is cut to 1)
//   lookX / lookY          yaw (positive turns right) and pitch (positive looks up)
// The remaining fields are carried for the hub and for devices the kit does not act on.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace eng::fps {

class FpsInputRecord : public Component {
public:
    static constexpr int kSlotCount = 10;

    bool fireHold = false;
    bool firePress = false;
    bool reloadPress = false;
    bool fireModePress = false;
    bool jumpHold = false;
    bool jumpPress = false;
    bool crouchHold = false;
    bool proneHold = false;
    bool sprintHold = false;
    bool zoomHold = false;
    bool zoomPress = false;
    bool leanLeftHold = false;
    bool leanRightHold = false;
    bool useHold = false;
    bool usePress = false;
    bool usePressUp = false;
    bool toggleCameraHold = false;
    bool toggleCameraDown = false;
    bool grenadeHold = false;
    bool deadzonePress = false;
    bool meleePress = false;
    bool flashlightPress = false;
    bool holsterPress = false;
    bool dropPress = false;
    bool bulletTimePress = false;
    bool moveHold = false;
    bool movePress = false;
    bool throwHold = false;
    bool helpPress = false;
    bool menuPress = false;
    bool pausePress = false;
    bool selectNextPress = false;
    bool selectPrevPress = false;
    bool selectGrenPress = false;
    bool selectWeap1Press = false;
    bool selectWeap2Press = false;
    bool selectWeap3Press = false;
    bool selectWeap4Press = false;
    bool selectWeap5Press = false;
    bool selectWeap6Press = false;
    bool selectWeap7Press = false;
    bool selectWeap8Press = false;
    bool selectWeap9Press = false;
    bool selectWeap0Press = false;
    float mouseWheel = 0;
    bool leftHold = false;
    bool rightHold = false;
    bool forwardHold = false;
    bool backHold = false;
    float moveXButton = 0;
    float moveYButton = 0;
    float deadzone = 0.25f;
    Vec2 moveInput{0, 0};
    Vec2 lookInput{0, 0};
    float moveX = 0;
    float moveY = 0;
    float lookX = 0;
    float lookY = 0;
    bool xboxDpadLeftHold = false;
    bool xboxDpadRightHold = false;
    bool xboxDpadUpHold = false;
    bool xboxDpadDownHold = false;
    bool xboxDpadLeftPress = false;
    bool xboxDpadRightPress = false;
    bool xboxDpadUpPress = false;
    bool xboxDpadDownPress = false;
    bool xbdpLstate = false;
    bool xbdpRstate = false;
    bool xbdpUstate = false;
    bool xbdpDstate = false;

    // The slot-request flag for slot 0..9 (selectWeap0Press .. selectWeap9Press); false outside.
    bool slotRequested(int slot) const;
    void setSlotRequest(int slot, bool on);
    void clearSlotRequests();
};

}  // namespace eng::fps
