/*
 * Tests how the engine wakes objects and components, runs them frame by frame, finds them, copies
 * them and takes them down. Much of the evidence passes through one shared journal: Recorder
 * components write their hook calls to it under a label, and the fixture filters it by label.
 * Outside scene building, active objects wake as soon as they are created, while Start waits for a
 * frame and destruction for the end of one, so the results depend on where app.frame() is called.
 * Searches do not wait: they have to reflect each change at once, including objects that are
 * marked for destruction but not yet gone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core_test_support.hpp"

using coretest::journal;
using coretest::Recorder;
using eng::Application;
using eng::GameObject;

namespace {

// The journal is shared between tests and emptied before each one, while every test gets an
// Application of its own.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { journal().clear(); }
    Application app;

    // Picks the entries that start with the label and a dot and cuts that prefix off: for "ctl",
    // "ctl.Awake" becomes "Awake". The dot keeps a label from matching a longer one that begins
    // with the same letters.
    std::vector<std::string> hooks(const std::string& label) {
        std::vector<std::string> out;
        for (auto& j : journal())
            if (j.rfind(label + ".", 0) == 0) out.push_back(j.substr(label.size() + 1));
        return out;
    }
};

TEST_F(Lifecycle, StartRunsBeforeTheFirstUpdateAndOnlyOnce) {
    auto& o = app.createObject("o");
    auto& r = o.addComponent<Recorder>("a");
    // Update calls reach the journal only with this switched on; the updates counter runs without
    // it.
    r.logUpdates = true;
    EXPECT_EQ(hooks("a"), (std::vector<std::string>{"Awake", "OnEnable"}));
    app.frame();
    app.frame();
    auto h = hooks("a");
    // Awake, OnEnable, Start, Update and LateUpdate make five entries. The assertion also protects
    // the access to h[2] below.
    ASSERT_GE(h.size(), 5u);
    EXPECT_EQ(h[2], "Start");
    EXPECT_EQ(std::count(h.begin(), h.end(), "Start"), 1);
    EXPECT_EQ(r.updates, 2);
    // Update comes before LateUpdate in a frame.
    auto u = std::find(h.begin(), h.end(), "Update");
    auto l = std::find(h.begin(), h.end(), "LateUpdate");
    EXPECT_LT(u, l);
}

TEST_F(Lifecycle, DestructionTakesEffectAtTheEndOfTheFrame) {
    auto& victim = app.createObject("victim");
    auto& child = app.createObject("child", &victim);
    child.addComponent<Recorder>("c");
    eng::Ref<GameObject> ref(&victim);

    // Destroys its target in the middle of a frame and checks the reference straight afterwards.
    // The test on target keeps later frames from destroying it again, since the reference is null
    // by then.
    struct Killer : eng::Component {
        eng::Ref<GameObject> target;
        bool seenAliveAfterDestroy = false;
        void Update() override {
            if (target) {
                app().destroy(*target);
                seenAliveAfterDestroy = bool(target);
            }
        }
    };
    auto& k = app.createObject("killer").addComponent<Killer>();
    k.target = &victim;
    app.frame();
    EXPECT_TRUE(k.seenAliveAfterDestroy);  // held references stay good until the frame ends
    EXPECT_FALSE(ref);  // gone once the frame ended
    EXPECT_EQ(app.find("victim"), nullptr);
    // The child was never destroyed by name; it goes with its parent, and its component gets
    // OnDisable before OnDestroy.
    EXPECT_EQ(app.find("child"), nullptr);
    auto h = hooks("c");
    EXPECT_EQ(h.back(), "OnDestroy");
    EXPECT_EQ(h[h.size() - 2], "OnDisable");
}

TEST_F(Lifecycle, DelayedDestroyUsesGameTime) {
    auto& o = app.createObject("o");
    eng::Ref<GameObject> ref(&o);
    app.destroy(o, 0.5f);
    // At time scale 0 the delay must not run down, however many frames pass.
    app.setTimeScale(0);
    for (int i = 0; i < 60; ++i) app.frame();
    EXPECT_TRUE(ref);
    app.setTimeScale(1);
    // With frames of a sixtieth of a second, 29 frames are about 0.483 s and 31 are about 0.517 s.
    // The thirtieth lands on the 0.5 s deadline itself, where rounding could decide either way, so
    // nothing is checked there.
    for (int i = 0; i < 29; ++i) app.frame();
    EXPECT_TRUE(ref);
    app.frame();
    app.frame();
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ExecutionOrderDecidesWhoWakesAndUpdatesFirst) {
    app.registerScene("S", 0, [](Application& a) {
        // The object with the later order is created first, so creation order alone would give the
        // wrong result. The second argument is the execution order, and the lower number goes
        // first.
        a.createObject("late").addComponent<Recorder>("late", 0);
        a.createObject("controller").addComponent<Recorder>("ctl", -100);
        // Nothing wakes while the scene is being built.
        EXPECT_TRUE(journal().empty());
    });
    app.loadScene("S");
    app.frame();
    ASSERT_GE(journal().size(), 4u);
    EXPECT_EQ(journal()[0], "ctl.Awake");
    // Index 2, not 1: the controller gets both Awake and OnEnable before the next component wakes.
    EXPECT_EQ(journal()[2], "late.Awake");
    app.frame();
    auto s1 = std::find(journal().begin(), journal().end(), "ctl.Start");
    auto s2 = std::find(journal().begin(), journal().end(), "late.Start");
    EXPECT_LT(s1, s2);
}

TEST_F(Lifecycle, InactiveObjectsWakeOnlyWhenFirstActivated) {
    auto& parent = app.createObject("parent");
    // The parent is inactive before the child exists, so the child's component never has an active
    // moment in which to wake.
    parent.setActive(false);
    auto& child = app.createObject("child", &parent);
    child.addComponent<Recorder>("c");
    app.frame();
    EXPECT_TRUE(hooks("c").empty());
    parent.setActive(true);
    // No frame lies between activation and this check: Awake and OnEnable run inside setActive,
    // and only Start is left to the next frame.
    EXPECT_EQ(hooks("c"), (std::vector<std::string>{"Awake", "OnEnable"}));
    app.frame();
    EXPECT_EQ(hooks("c").back(), "Start");
    parent.setActive(false);
    EXPECT_EQ(hooks("c").back(), "OnDisable");
    parent.setActive(true);
    auto h = hooks("c");
    EXPECT_EQ(h.back(), "OnEnable");
    // Switching the object off and on again repeats OnDisable and OnEnable, but Awake happens once
    // in a component's life.
    EXPECT_EQ(std::count(h.begin(), h.end(), "Awake"), 1);
}

TEST_F(Lifecycle, DisabledComponentWakesButStartsOnlyWhenEnabled) {
    auto& o = app.createObject("o");
    // The object is made inactive first so that the component can be disabled before it wakes; on
    // an active object addComponent would already have run Awake and OnEnable.
    o.setActive(false);
    auto& r = o.addComponent<Recorder>("d");
    r.setEnabled(false);
    o.setActive(true);
    app.frame();
    // Awake depends on the object being active, while OnEnable, Start and Update also need the
    // component to be enabled.
    EXPECT_EQ(hooks("d"), (std::vector<std::string>{"Awake"}));
    EXPECT_EQ(r.updates, 0);
    r.setEnabled(true);
    app.frame();
    EXPECT_EQ(hooks("d"), (std::vector<std::string>{"Awake", "OnEnable", "Start"}));
    EXPECT_EQ(r.updates, 1);
}

TEST_F(Lifecycle, FindByTypeSeesActiveObjectsOnlyButDisabledComponents) {
    auto& a = app.createObject("a");
    auto& ra = a.addComponent<Recorder>("a");
    ra.setEnabled(false);
    auto& b = app.createObject("b");
    b.addComponent<Recorder>("b");
    b.setActive(false);
    auto all = app.findObjectsOfType<Recorder>();
    ASSERT_EQ(all.size(), 1u);
    // A disabled component still counts as found; what hides b is that its object is inactive.
    EXPECT_EQ(all[0], &ra);
    EXPECT_EQ(app.find("b"), nullptr);
    a.tag = "Player";
    EXPECT_EQ(app.findWithTag("Player"), &a);
}

// An object or component destroyed this frame is still whole until the frame ends, but no search finds
// it: whoever looks it up now would keep a reference that goes null a frame later.
TEST_F(Lifecycle, SearchesPassOverWhatIsDestroyedThisFrame) {
    // The doomed object shares name and tag with the kept one and is created first, so a search
    // that did not pass over it would return it instead.
    auto& doomed = app.createObject("twin");
    doomed.tag = "Player";
    doomed.addComponent<Recorder>("doomed");
    auto& doomedChild = app.createObject("child", &doomed);
    doomedChild.addComponent<Recorder>("doomedChild");
    auto& kept = app.createObject("twin");
    kept.tag = "Player";
    auto& keptRecorder = kept.addComponent<Recorder>("kept");
    auto& lone = app.createObject("lone");
    auto& loneRecorder = lone.addComponent<Recorder>("lone");

    app.destroy(doomed);
    // Only the component is destroyed here. Its object lone stays, and so is still visited by the
    // walk below while its getComponent finds nothing.
    app.destroy(loneRecorder);

    EXPECT_TRUE(doomed.markedForDestruction());
    EXPECT_TRUE(doomedChild.markedForDestruction());
    EXPECT_TRUE(loneRecorder.markedForDestruction());
    EXPECT_FALSE(kept.markedForDestruction());
    EXPECT_EQ(app.find("twin"), &kept);
    EXPECT_EQ(app.find("child"), nullptr);
    EXPECT_EQ(app.findWithTag("Player"), &kept);
    EXPECT_EQ(app.findGameObjectsWithTag("Player"), (std::vector<GameObject*>{&kept}));
    EXPECT_EQ(app.findObjectOfType<Recorder>(), &keptRecorder);
    EXPECT_EQ(app.findObjectsOfType<Recorder>(), (std::vector<Recorder*>{&keptRecorder}));
    EXPECT_EQ(lone.getComponent<Recorder>(), nullptr);
    int visited = 0;
    app.forEachObject([&](GameObject& o) {
        EXPECT_NE(&o, &doomed);
        EXPECT_NE(&o, &doomedChild);
        ++visited;
        // Returning true keeps the walk going.
        return true;
    });
    EXPECT_EQ(visited, 2);  // kept and lone

    // Searching inside one tree passes over a child destroyed on its own; the doomed tree itself can
    // still be searched from its root (its components' OnDestroy may need that).
    auto& parent = app.createObject("parent");
    auto& gone = app.createObject("gone", &parent);
    gone.addComponent<Recorder>("gone");
    app.destroy(gone);
    EXPECT_EQ(parent.findInChildren("gone"), nullptr);
    EXPECT_EQ(parent.transform().find("gone"), nullptr);
    EXPECT_EQ(parent.getComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(doomed.findInChildren("child"), &doomedChild);
    EXPECT_NE(doomed.getComponentInChildren<Recorder>(), nullptr);
}

// getComponent and the searches by type keep their answers between changes: each change must reach
// the next search, asked before it and after it.
TEST_F(Lifecycle, SearchesByTypeSeeEveryChangeSinceTheLastSearch) {
    using List = std::vector<Recorder*>;
    // The searches are asked again after every step on purpose: a remembered answer can only be
    // shown to be stale if it was first asked for before the change.
    auto& holder = app.createObject("holder");
    auto& first = holder.addComponent<Recorder>("first");
    auto& parent = app.createObject("parent");
    auto& child = app.createObject("child", &parent);
    auto& inChild = child.addComponent<Recorder>("inChild");
    EXPECT_EQ(app.findObjectsOfType<Recorder>(), (List{&first, &inChild}));
    EXPECT_EQ(holder.getComponent<Recorder>(), &first);

    parent.setActive(false);
    EXPECT_EQ(app.findObjectsOfType<Recorder>(), (List{&first}));
    child.transform().setParent(&holder);  // out from under the inactive parent
    EXPECT_EQ(app.findObjectsOfType<Recorder>(), (List{&first, &inChild}));
    auto& second = holder.addComponent<Recorder>("second");
    // Results follow the tree, not the order of creation: second was added last, but it sits on
    // holder and so comes before the component on holder's child.
    EXPECT_EQ(app.findObjectsOfType<Recorder>(), (List{&first, &second, &inChild}));
    app.destroy(first);
    EXPECT_EQ(holder.getComponent<Recorder>(), &second);
    EXPECT_EQ(app.findObjectOfType<Recorder>(), &second);
    app.destroy(child);
    EXPECT_EQ(app.findObjectsOfType<Recorder>(), (List{&second}));
    // Ends the frame so that first and child are really gone before holder is copied, which leaves
    // one Recorder in the original and one in the copy.
    app.frame();

    auto& copy = app.instantiate(holder);
    Recorder* copied = copy.getComponent<Recorder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(app.findObjectsOfType<Recorder>(), (List{&second, copied}));
    // Nothing is added or removed here. Moving holder behind its copy changes only the order, and
    // that alone must refresh the remembered list.
    holder.transform().setAsLastSibling();
    EXPECT_EQ(app.findObjectsOfType<Recorder>(), (List{copied, &second}));
}

// A change drops only the searches for the types it touched: searches for a base class and for other
// types stay right while objects of one kind come and go deep in copied trees.
TEST_F(Lifecycle, SearchesForOtherTypesAndBaseClassesFollowChangesOfOneKind) {
    // Marker is unrelated to Recorder, and Special derives from it. Changes to a Special must
    // therefore reach searches for Recorder too, while Marker searches keep their answer.
    struct Marker : eng::Component {};
    struct Special : Recorder {
        Special() : Recorder("special") {}
    };
    using Recorders = std::vector<Recorder*>;
    auto& plain = app.createObject("plain").addComponent<Recorder>("plain");
    auto& marker = app.createObject("marker").addComponent<Marker>();
    EXPECT_EQ(app.findObjectsOfType<Recorder>(), (Recorders{&plain}));
    // Asks while there is no Special yet, so that an empty answer is also one that later changes
    // have to replace.
    EXPECT_EQ(app.findObjectsOfType<Special>(), std::vector<Special*>{});
    EXPECT_EQ(app.findObjectOfType<Marker>(), &marker);

    // The Special sits one level below the template's root. Templates are not found by searches,
    // so only the one in the instantiated copy appears.
    auto& bullet = app.createTemplate("bullet");
    app.createObject("tracer", &bullet).addComponent<Special>();
    auto& first = app.instantiate(bullet);
    Special* deep = first.getComponentInChildren<Special>();
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(app.findObjectsOfType<Recorder>(), (Recorders{&plain, deep}));
    EXPECT_EQ(app.findObjectsOfType<Special>(), std::vector<Special*>{deep});
    EXPECT_EQ(app.findObjectOfType<Marker>(), &marker);

    first.children()[0]->setActive(false);
    EXPECT_EQ(app.findObjectsOfType<Recorder>(), (Recorders{&plain}));
    first.children()[0]->setActive(true);
    // Puts the marker inside the copied tree, so that destroying the tree must update searches for
    // both types.
    marker.gameObject().transform().setParent(&first);
    EXPECT_EQ(app.findObjectsOfType<Recorder>(), (Recorders{&plain, deep}));
    app.destroy(first);  // the marker with it
    EXPECT_EQ(app.findObjectsOfType<Recorder>(), (Recorders{&plain}));
    EXPECT_EQ(app.findObjectOfType<Marker>(), nullptr);
    app.frame();
    EXPECT_EQ(app.findObjectsOfType<Special>(), std::vector<Special*>{});
    auto& second = app.createObject("second").addComponent<Special>();
    EXPECT_EQ(app.findObjectsOfType<Recorder>(), (Recorders{&plain, &second}));
}

// The frame calls Update only where a class has one: one inherited from a class between the component
// and Component counts, in the original and in its copies.
TEST_F(Lifecycle, InheritedUpdatesRunInOriginalsAndCopies) {
    // Declares no Update of its own, so the calls counted below must come through the one
    // inherited from Recorder.
    struct Inherits : Recorder {
        Inherits() : Recorder("inherits") {}
    };
    auto& o = app.createObject("o");
    auto& inherits = o.addComponent<Inherits>();
    // A reference to the copy's own counter, read again after the frames. It must reach 2 by
    // itself, apart from the original's.
    auto& copy = app.instantiate(o).getComponent<Inherits>()->updates;
    app.frame();
    app.frame();
    EXPECT_EQ(inherits.updates, 2);
    EXPECT_EQ(copy, 2);
}

// The survivor pattern: a scene loaded a second time brings a second copy of a singleton, which
// destroys itself as it wakes. Components starting in that scene must find the survivor.
TEST_F(Lifecycle, ASingletonsSecondCopyIsNotFoundWhileItGoes) {
    // The first instance sets the shared flag and is kept across scene loads. When the scene is
    // loaded again, the new instance finds the flag set and destroys its own object during Awake,
    // so for the rest of that frame both exist.
    struct Single : eng::Component {
        bool* made;
        explicit Single(bool* m) : made(m) {}
        void Awake() override {
            if (*made) return app().destroy(gameObject());
            *made = true;
            app().dontDestroyOnLoad(gameObject());
        }
    };
    struct User : eng::Component {
        eng::Ref<Single> found;
        // Starts while the second copy may still be waiting to go. Had the search returned that
        // copy, found would turn null once the frame ended.
        void Start() override { found = app().findObjectOfType<Single>(); }
    };
    bool made = false;
    app.registerScene("Menu", 1, [&made](Application& a) {
        a.createObject("single").addComponent<Single>(&made);
        a.createObject("user").addComponent<User>();
    });
    app.loadScene("Menu");
    app.frame();
    app.frame();
    eng::Ref<Single> survivor(app.findObjectOfType<Single>());
    app.loadScene("Menu");
    app.frame();
    app.frame();
    app.frame();
    auto* user = app.findObjectOfType<User>();
    ASSERT_NE(user, nullptr);
    // Needed besides the comparison below, because two null references would compare equal.
    EXPECT_TRUE(survivor);
    EXPECT_EQ(user->found.get(), survivor.get());
    EXPECT_EQ(app.findObjectsOfType<Single>().size(), 1u);
}

TEST_F(Lifecycle, InstantiateCopiesTheWholeTreeAndRedirectsInternalRefs) {
    // Holds references of each kind that copying has to tell apart: to an object and a component
    // inside the tree, to an object outside it, and a list that mixes both.
    struct Holder : eng::Component {
        eng::Ref<GameObject> muzzle;
        eng::Ref<Recorder> recorder;
        eng::Ref<GameObject> outside;
        std::vector<eng::Ref<GameObject>> points;
        int health = 0;
    };
    auto& scenery = app.createObject("scenery");
    auto& tmpl = app.createTemplate("Rifleman");
    auto& muzzle = app.createObject("Muzzle", &tmpl);
    auto& rec = muzzle.addComponent<Recorder>("tmpl");
    auto& h = tmpl.addComponent<Holder>();
    h.muzzle = &muzzle;
    h.recorder = &rec;
    h.outside = &scenery;
    h.points = {&muzzle, &scenery};
    h.health = 70;
    EXPECT_TRUE(journal().empty());  // templates never wake
    EXPECT_EQ(app.findObjectOfType<Holder>(), nullptr);

    auto& copy = app.instantiate(tmpl);
    auto* ch = copy.getComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->health, 70);
    ASSERT_EQ(copy.children().size(), 1u);
    GameObject* copyMuzzle = copy.children()[0];
    // References into the template's tree now point to the matching parts of the copy, and those
    // to scenery are kept. In the list this is decided element by element: the first changes, the
    // second does not.
    EXPECT_EQ(ch->muzzle.get(), copyMuzzle);
    EXPECT_EQ(ch->recorder.get(), copyMuzzle->getComponent<Recorder>());
    EXPECT_EQ(ch->outside.get(), &scenery);
    EXPECT_EQ(ch->points[0].get(), copyMuzzle);
    EXPECT_EQ(ch->points[1].get(), &scenery);
    // The label is copied too, so template and copy would write under the same name. A single pair
    // of entries shows that only one of them woke.
    EXPECT_EQ(hooks("tmpl"), (std::vector<std::string>{"Awake", "OnEnable"}));  // the copy woke at once
    EXPECT_EQ(h.muzzle.get(), &muzzle);  // the template is untouched
}

TEST_F(Lifecycle, MessagesReachComponentsAndBroadcastsReachChildren) {
    auto& root = app.createObject("root");
    auto& kid = app.createObject("kid", &root);
    root.addComponent<Recorder>("root");
    kid.addComponent<Recorder>("kid");
    // sendMessage stays on the object itself, and its result tells whether a component took the
    // message. The child hears it only through broadcastMessage.
    EXPECT_TRUE(root.sendMessage("UpdateRecords"));
    EXPECT_EQ(hooks("kid").size(), 2u);  // only Awake, OnEnable
    EXPECT_TRUE(root.broadcastMessage("UpdateRecords"));
    EXPECT_EQ(hooks("kid").back(), "msg:UpdateRecords");
    // A message that no component in the tree handles gives false.
    EXPECT_FALSE(root.broadcastMessage("Nobody"));
}

TEST_F(Lifecycle, AFaultInOneComponentDoesNotStopTheOthers) {
    struct Faulty : eng::Component {
        eng::Ref<GameObject> missing;
        // The reference is never set, so using it faults in every Update. The engine has to
        // contain this within the component and log it.
        void Update() override { missing->name = "x"; }
    };
    app.createObject("bad").addComponent<Faulty>();
    // Created after the faulty object, so that its updates would be the ones lost if a fault cut
    // the frame short.
    auto& good = app.createObject("good").addComponent<Recorder>("g");
    app.frame();
    app.frame();
    EXPECT_EQ(good.updates, 2);
    EXPECT_TRUE(eng::LogRecord::instance().contains("missing reference"));
}

TEST_F(Lifecycle, ShutdownSendsQuitThenDestroys) {
    // Writes plain words without a label, so the whole journal is compared directly instead of
    // through hooks().
    struct Quitter : eng::Component {
        void OnApplicationQuit() override { journal().push_back("quit"); }
        void OnDestroy() override { journal().push_back("destroy"); }
        void OnApplicationPause(bool p) override { journal().push_back(p ? "pause" : "resume"); }
    };
    app.createObject("q").addComponent<Quitter>();
    app.setPaused(true);
    app.setPaused(false);
    app.shutdown();
    // No frame runs in this test: setPaused and shutdown deliver these calls themselves, and the
    // quit message arrives while the component is still whole.
    EXPECT_EQ(journal(), (std::vector<std::string>{"pause", "resume", "quit", "destroy"}));
}

}  // namespace
