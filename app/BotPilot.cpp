#include "app/BotPilot.hpp"

#include "engine/fpskit/FpsInputRecord.hpp"
#include "engine/fpskit/MouseLook.hpp"
#include "game/player/MissionBot.hpp"

namespace longshot {
namespace {

// Looks for a player without a bot at the end of each frame; the bot starts in the next one.
class BotPilot : public eng::System {
public:
    void lateUpdate() override {
        auto* look = app().findObjectOfType<eng::fps::MouseLook>();
        if (!look) return;
        eng::GameObject& player = look->gameObject();
        if (player.getComponent<eng::fps::FpsInputRecord>() && !player.getComponent<game::MissionBot>())
            player.addComponent<game::MissionBot>();
    }
};

}  // namespace

void putBotOnEveryMission(eng::Application& app) {
    if (!app.system<BotPilot>()) app.addSystem<BotPilot>();
}

}  // namespace longshot
