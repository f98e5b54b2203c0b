#pragma once
// The main menu's button router and the sound and music settings.
//
// Router: every menu button passes its action key to actionOfButton ("store", "play_to_levels",
// "back", ...); the key is matched exactly and an unknown key does nothing. The table: docs/menus.md.
//
// Settings: "Sounds" and "Musics" hold "True" or "False" ("True" is written while a key is absent).
// Every interface sound of the game plays only while "Sounds" is "True"; the menu music plays while
// "Musics" is. The two toggles of the settings menu show them and write them.

#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

class GameController;

class ButtonClickActions : public eng::Component {
public:
    eng::Ref<eng::ui::Toggle> Sounds;
    eng::Ref<eng::ui::Toggle> Musics;
    eng::Ref<eng::AudioSource> MusicSource;  // the menu music
    eng::AudioClipPtr ClickSound;            // played on this object's own audio source
    eng::Ref<GameController> GC;             // the menu hub, found at start
    eng::Ref<eng::GameObject> FreeCashPanelObj;  // the free cash panel's template (FREE CASH opens a copy)

    void Awake() override;
    void Start() override;

    void actionOfButton(const std::string& btn_type);

    void setSound(bool s);
    void setMusic(bool m);
    void musicSetting();
    void soundSetting();
    void click();

private:
    void analytics(const std::string& screenName);
    void openFreeCashPanel();
};

}  // namespace game
