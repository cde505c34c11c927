/*
 * Registers the recipes from which the game's objects are built: effects, pickups, boats, the
 * projectile, the player's rig and the hazards of four difficulty folders. A Template pairs a name
 * with a function that receives a root object and adds children and components to it. Register
 * works in order of dependency: effects come first and are loaded back into a Library, whose
 * template pointers are then copied into the functions of the pickups, the rig and the hazards.
 * Those functions keep the Tuning by reference, so it has to outlive the registered templates.
 */
#include "game/scenes/Templates.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/meshes/ProceduralMeshes.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/PlayRandomSoundOnSpawn.h"
#include "game/audio/SetFXSourceVolume.h"
#include "game/audio/SoundBank.h"
#include "game/hazards/DestroyAfterTime.h"
#include "game/hazards/Enemy.h"
#include "game/hazards/MoveAlongPath.h"
#include "game/hazards/Pickup.h"
#include "game/hazards/PickupText.h"
#include "game/player/Player.h"
#include "game/player/PlayerBoat.h"
#include "game/player/PlayerLine.h"
#include "game/player/PlayerSpawnEffect.h"
#include "game/player/Projectile.h"
#include "game/scenery/Ripples.h"
#include "game/scenery/RotateOverTime.h"
#include "game/scenery/WorldCanvas.h"
#include "game/scenes/Art.h"
#include "game/scenes/GameLayers.h"
#include "game/scenes/Tuning.h"

namespace wl {
namespace {

// Every call makes a new material, so recolouring one object's material leaves other objects
// alone.
std::shared_ptr<Material> Solid(const Color& c, const char* shader = "Standard") {
    auto m = std::make_shared<Material>(shader);
    m->SetColor(c);
    return m;
}

// The scale goes on a child and not on the parent, so colliders added to the parent keep the sizes
// they are given. The child is returned for callers that attach more to it, such as the pickup's
// spin.
SceneObject& AddModel(SceneObject& parent, const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                  const Vector3& scale, const Vector3& at = Vector3(0.0f)) {
    SceneObject& o = SceneObject::Create(name, &parent.transform());
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = std::move(mesh);
    r.SetSharedMaterial(std::move(mat));
    return o;
}

// The "+N" the collect effect hands to the world canvas: the currency's icon
// with the amount beside it, in canvas units (50 to a world unit).
void AddFloatingText(SceneObject& root, PickupTextType type) {
    RectTransform& rect = RectTransform::Create("Text", nullptr);
    // The false keeps the local values instead of preserving the world placement, so the text sits
    // at the effect's own origin.
    rect.transform().SetParent(&root.transform(), false);
    // Built at the world canvas's scale: moved onto it keeping its world size,
    // it lands there at scale 1, in canvas units.
    rect.transform().SetLocalScale(Vector3(WorldCanvas::SCALE));
    rect.SetSizeDelta({44, 44});
    rect.sceneObject().AddComponent<Image>().SetSprite(type == PickupTextType::Coin ? InterfaceSprites::COIN
                                                                                     : InterfaceSprites::GEM);
    rect.sceneObject().AddComponent<PickupText>().textType = type;
    RectTransform& label = RectTransform::Create("Amount", &rect);
    // The label is anchored to the middle of the icon's right edge and pivots on its own left
    // edge, so longer amounts grow to the right and never cover the icon.
    label.SetAnchors({1, 0.5f}, {1, 0.5f});
    label.SetPivot({0, 0.5f});
    label.SetSizeDelta({120, 60});
    auto& text = label.sceneObject().AddComponent<Text>();
    text.SetFontSize(44);
    text.SetAlignment(TextAlignment::Left);
    text.raycastTarget = false;
    // Readable over a white cloud as over the sea.
    text.SetShadow(Palette::LABEL_SHADOW, {3, -4});
}

// A single burst that cleans up after itself: nothing is emitted over time, all `burst` particles
// leave at time 0, and the object is destroyed after `life` seconds.
void AddEffect(SceneObject& root, const Color& color, int burst, float life) {
    auto& ps = root.AddComponent<ParticleSystem>();
    ps.main.loop = false;
    ps.main.duration = 0.2f;
    // Particles live for 60% of the object's time, so they are gone before it is destroyed. With a
    // life of 1.0 they end at 0.6 seconds, with 0.5 at 0.3.
    ps.main.startLifetime = life * 0.6f;
    ps.main.startSpeed = 4;
    ps.main.startSize = 0.3f;
    ps.main.startColor = color;
    // In world space, particles already thrown out stay on their course even if the effect's
    // object moves.
    ps.main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps.emission.rateOverTime = 0;
    ps.emission.bursts = {ParticleSystem::Burst{0, burst, 1, 0.01f}};
    ps.shape.shapeType = ParticleSystemShapeType::Sphere;
    ps.shape.radius = 0.3f;
    root.AddComponent<DestroyAfterTime>().time = life;
}

// A source at the effect volume on `o`; with `clip`, the effect plays it as it appears.
void AddSound(SceneObject& o, SoundBank::Clip clip = nullptr) {
    // The collect effects pass no clip and so get just the source and its volume; the sounds of a
    // pickup are set on the pickup itself, in BuildPickup.
    o.AddComponent<AudioSource>();
    o.AddComponent<SetFXSourceVolume>();
    if (clip) o.AddComponent<PlayRandomSoundOnSpawn>().options = {std::move(clip)};
}

// Templates that other templates refer to. Functions capture it by value, so each sees just the
// pointers that were filled in when it was registered; later assignments do not reach it.
struct Library {
    const Template* coin = nullptr;
    const Template* gem = nullptr;
    const Template* collectCoin = nullptr;
    const Template* collectGem = nullptr;
    const Template* hurt = nullptr;
    const Template* death = nullptr;
    const Template* wreck = nullptr;
};

// A pickup on a path: a child of the path object, which moves with its owner.
void BuildPickup(SceneObject& o, const Tuning& t, const Library& lib, bool gem) {
    o.layer = GameLayers::PICKUPS;
    // The meshes are made on the first call and shared by all pickups after that.
    static const auto coinMesh = Art::Coin();
    static const auto gemMesh = Art::Gem();
    // The spin is put on the model alone, so the pickup's root, which MoveAlongPath moves, does
    // not turn with it.
    AddModel(o, "Model", gem ? gemMesh : coinMesh, Art::Glowing(gem ? t.scenery.gem : t.scenery.coin), Vector3(0.9f))
        .AddComponent<RotateOverTime>()
        .amt = {0, 180, 0};
    o.AddComponent<SphereCollider>(0.7f).isTrigger = true;
    auto& p = o.AddComponent<PickupCoin>();
    p.currency = gem ? "gems" : "coins";
    // A coin carries the chance and the template for turning into a gem. A gem gets chance 0,
    // which matters because the Library copy it was registered with has no gem template yet.
    p.gemChance = gem ? 0 : t.pickups.gemChance;
    p.gemSwap = lib.gem;
    p.collectFX = gem ? lib.collectGem : lib.collectCoin;
    p.clips = {gem ? SoundBank::Gem() : SoundBank::Coin()};
    p.textOffset = {0, t.pickups.textOffsetY, 0};
    auto& mover = o.AddComponent<MoveAlongPath>();
    mover.speed = t.pickups.pathSpeed;
    // A pickup made by AddCoinPath finds the path on its parent. One without a parent, or whose
    // parent has no ObjectPath, is left with no path assigned here.
    if (auto* path = o.transform().parent() ? o.transform().parent()->sceneObject().GetComponent<ObjectPath>() : nullptr)
        mover.path = path;
}

// A path of waypoints at local offsets under `owner`, with `coins` movers on it.
void AddCoinPath(SceneObject& owner, const Tuning& t, const Library& lib, PathType type,
                 std::initializer_list<Vector3> points, int coins) {
    // The path object is a child of the owner and the waypoints are its children in the order of
    // `points`, so the whole route travels with the hazard or trail that owns it.
    SceneObject& pathObj = SceneObject::Create("Coin Path", &owner.transform());
    for (const Vector3& p : points) {
        SceneObject& w = SceneObject::Create("Waypoint", &pathObj.transform());
        w.transform().SetLocalPosition(p);
        w.AddComponent<ObjectWaypoint>();
    }
    // Must come before the coins: BuildPickup looks for ObjectPath on the parent while it builds,
    // and a coin made earlier would get no path.
    pathObj.AddComponent<ObjectPath>().mType = type;
    for (int i = 0; i < coins; ++i) BuildPickup(SceneObject::Create("Coin", &pathObj.transform()), t, lib, false);
}

// One row of the hazard table. The name serves as both the template's name and the key for the
// art; `cliff` selects the colour, the Enemy type and whether it can move.
struct HazardShape {
    const char* name;
    bool cliff;
    Vector3 size;
    float health;
};

void BuildHazard(SceneObject& root, const HazardShape& s, const Tuning& t, const Library& lib) {
    root.tag = "Enemy";
    root.layer = GameLayers::HAZARDS;
    AddModel(root, "Model", Art::Hazard(s.name, s.cliff, s.size), Solid(s.cliff ? t.scenery.cliff : t.scenery.rock), s.size);
    // The box covers 85% of the model's width and height, so a boat grazing the visible edge is
    // not hit: a rock 1.6 wide has a box of 1.36. The depth is a fixed 2 whatever the model's
    // depth.
    const Vector3 boxSize(s.size.x * 0.85f, s.size.y * 0.85f, 2.0f);
    root.AddComponent<BoxCollider>(boxSize).isTrigger = true;
    // A solid twin on the same object: a new boat's shock and projectiles hit it
    // as a collision, while the boat meets the trigger.
    root.AddComponent<BoxCollider>(boxSize);
    // The cast gives both branches the common type Enemy; without it the conditional would have
    // two sibling types and would not compile.
    Enemy& e = s.cliff ? static_cast<Enemy&>(root.AddComponent<EnemyCliff>()) : root.AddComponent<EnemyRock>();
    e.health = s.health;
    // Cliffs are allowed to move, rocks are not.
    e.canMove = s.cliff;
    e.hurtEffect = lib.hurt;
    e.deathEffect = lib.death;
}

void RegisterHazard(const std::string& folder, HazardShape shape, const Tuning& t, const Library& lib,
                    int ringCoins = 0) {
    // The shape and the library are captured by copy because the caller's temporaries are gone by
    // the time the function runs; the tuning stays a reference.
    Resources::Register("Enemies/" + folder, Template{shape.name, [shape, &t, lib, ringCoins](SceneObject& root) {
        BuildHazard(root, shape, t, lib);
        if (ringCoins > 0) {
            // The ring passes 1.6 units outside the model's sides, at half the width plus 1.6: a
            // rock 2.0 wide gets 2.6, a cliff 5.5 wide gets 4.35. Height is not considered, so a
            // hazard much taller than it is wide would reach into its own coins.
            const float r = shape.size.x * 0.5f + 1.6f;
            AddCoinPath(root, t, lib, PathType::Loop, {{r, 0, 0}, {0, r, 0}, {-r, 0, 0}, {0, -r, 0}}, ringCoins);
        }
    }});
}

// A harmless line of coins weaving across the water: a mover with no collider.
void RegisterCoinTrail(const std::string& folder, const Tuning& t, const Library& lib, float width, int coins) {
    Resources::Register("Enemies/" + folder, Template{"Coin Trail", [&t, lib, width, coins](SceneObject& root) {
        // Being an Enemy makes the trail the same kind of object as the hazards in its folder. It
        // gets neither their tag nor their layer, and contact is left to the coins' own triggers.
        root.AddComponent<EnemyRock>().health = 1;
        // The route climbs 3 units while crossing from one side to the other, then runs back the
        // same way. For a width of 3.5 the corners lie at x = -3.5, -1.155, 1.155 and 3.5.
        AddCoinPath(root, t, lib, PathType::PingPong,
                    {{-width, 0, 0}, {-width * 0.33f, 1, 0}, {width * 0.33f, 2, 0}, {width, 3, 0}}, coins);
    }});
}

// The controller is built once and shared by every rig, so it must not be altered for a single
// boat.
std::shared_ptr<const AnimatorController> BoatController() {
    static const auto controller = [] {
        // Over 0.9 seconds the boat shrinks to a tenth of its width and length while turning 200
        // degrees.
        auto dieClip = std::make_shared<AnimationClip>("Die", 0.9f);
        dieClip->AddFloatCurve("", "localScale.x", AnimationCurve::Linear(0, 1, 0.9f, 0.1f));
        dieClip->AddFloatCurve("", "localScale.y", AnimationCurve::Linear(0, 1, 0.9f, 0.1f));
        dieClip->AddFloatCurve("", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 0.9f, 200));
        // Fires at the very end of the clip, so whoever handles it acts after the boat has
        // finished shrinking. The link is a plain string: renaming the handler means changing it
        // here too.
        dieClip->AddEvent(0.9f, "OnFinishDeathAnim");
        auto c = std::make_shared<AnimatorController>();
        c->AddFloat("VelX");
        c->AddTrigger("Die");
        c->AddState("Sail");
        c->AddState("Die", dieClip);
        // Leaving from any state lets the trigger start the death at once, whatever is playing. No
        // transition leads back out, so a boat does not sail again on its own.
        c->AddAnyStateTransition("Die").When(AnimatorCondition::Trigger("Die"));
        return c;
    }();
    return controller;
}

// The shock, the follow target and the boat are siblings under the root, so moving the boat does
// not drag the other two along. The collector, the wake and the tail points are children of the
// boat and do move with it.
void BuildRig(SceneObject& root, const Tuning& t, const Library& lib) {
    // The shock of the boat appearing: it stays where the boat came in and
    // fades with the first moments of the run.
    SceneObject& shock = SceneObject::Create("Spawn Shock", &root.transform());
    shock.layer = GameLayers::PLAYER;
    shock.AddComponent<Rigidbody>().isKinematic = true;
    shock.AddComponent<SphereCollider>(Templates::SPAWN_SHOCK_RADIUS);
    // A layer mask holds one bit per layer, hence the shift: the layer number itself would select
    // the wrong layers.
    shock.AddComponent<PlayerSpawnEffect>().hitLayers = LayerMask(1u << GameLayers::HAZARDS);
    shock.AddComponent<DestroyAfterTime>().time = Templates::SPAWN_SHOCK_TIME;

    // Starts 6 units ahead of the boat; Player receives it below as its followTarget.
    SceneObject& target = SceneObject::Create("Follow Target", &root.transform());
    target.transform().SetLocalPosition({0, 6, 0});

    SceneObject& boat = SceneObject::Create("Boat", &root.transform());
    boat.layer = GameLayers::PLAYER;
    auto& body = boat.AddComponent<Rigidbody>();
    body.isKinematic = true;
    boat.AddComponent<BoxCollider>(Vector3(1.1f, 2.2f, 1.5f));
    boat.AddComponent<Animator>().SetController(BoatController());
    boat.AddComponent<PlayerBoat>();

    SceneObject& collector = SceneObject::Create("Collector", &boat.transform());
    collector.tag = Pickup::COLLECTOR_TAG;
    collector.layer = GameLayers::PLAYER;
    // Wider than the hull, whose box reaches 0.55 to each side: with a pickup's radius of 0.7, a
    // coin is touched when the centres are 1.3 + 0.7 = 2 units apart, so near misses still
    // collect.
    collector.AddComponent<SphereCollider>(1.3f).isTrigger = true;
    // A body of its own, so what the collector touches is not reported to the hull's Player.
    collector.AddComponent<Rigidbody>().isKinematic = true;

    SceneObject& wake = SceneObject::Create("Wake", &boat.transform());
    wake.tag = "Ripples";
    // At the stern: the hull's box is 2.2 long, so its rear edge lies 1.1 behind the centre.
    wake.transform().SetLocalPosition({0, -1.1f, 0});
    auto& ps = wake.AddComponent<ParticleSystem>();
    ps.main.startSpeed = t.wake.startSpeed;
    ps.main.startLifetime = t.wake.startLifetime;
    ps.main.startSize = 0.5f;
    ps.main.startColor = t.wake.startColor;
    // World space leaves the ripples behind on the water instead of carrying them along with the
    // boat.
    ps.main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps.main.maxParticles = 200;
    ps.emission.rateOverTime = t.wake.rateOverTime;
    ps.emission.rateOverDistance = t.wake.rateOverDistance;
    ps.shape.angle = 35;
    ps.shape.radius = 0.3f;
    // A flat quad stands in for the particles; Ripples is given both versions and decides between
    // them.
    SceneObject& lowRipples = AddModel(wake, "Low Ripples", ProceduralMeshes::Quad(), Solid(t.wake.startColor, "Unlit"),
                                   {1.2f, 2.0f, 1});
    auto& ripples = wake.AddComponent<Ripples>();
    ripples.lowQualityRipples = &lowRipples;
    ripples.highQualityRipples = &ps;

    auto& line = boat.AddComponent<LineRenderer>();
    line.startWidth = 0.9f;
    line.endWidth = 0.1f;
    line.material = Solid(t.wake.startColor, "Unlit");
    auto& playerLine = boat.AddComponent<PlayerLine>();
    for (int i = 0; i < t.wake.lineTailPoints; ++i) {
        SceneObject& p = SceneObject::Create("Tail", &boat.transform());
        // The tail points trail behind the hull 0.9 apart, at y = -1.2, -2.1, -3.0 and so on, for
        // as many as the tuning asks. With a count of 0 the tail stays empty.
        p.transform().SetLocalPosition({0, -1.2f - 0.9f * float(i), 0.01f});
        playerLine.tail.emplace_back(&p.transform());
    }

    // Comes last, when the follow target and the wake's particles it points to already exist.
    auto& player = boat.AddComponent<Player>();
    player.speed = t.player.speed;
    player.touchSensitivity = t.player.touchSensitivity;
    player.interactTimeThreshold = t.player.interactTimeThreshold;
    player.followTarget = &target.transform();
    player.ripples = &ps;
    player.killLayers = LayerMask(1u << GameLayers::HAZARDS);
    player.deathEffect = lib.wreck;
}

}  // namespace

// Call it before anything loads these templates, and keep the steps in order: a pointer has to be
// in `lib` before a function that needs it copies `lib`.
void Templates::Register(const Tuning& t) {
    Library lib;
    Resources::Register("Effects", Template{"Coin Collect", [&t](SceneObject& root) {
        AddEffect(root, t.scenery.coin, 14, 1.0f);
        AddFloatingText(root, PickupTextType::Coin);
        AddSound(root);
    }});
    Resources::Register("Effects", Template{"Gem Collect", [&t](SceneObject& root) {
        AddEffect(root, t.scenery.gem, 20, 1.0f);
        AddFloatingText(root, PickupTextType::Gem);
        AddSound(root);
    }});
    Resources::Register("Effects", Template{"Hurt", [&t](SceneObject& root) { AddEffect(root, t.scenery.rock, 6, 0.5f); }});
    Resources::Register("Effects", Template{"Splash", [&t](SceneObject& root) {
        AddEffect(root, t.wake.startColor, 30, 1.2f);
        AddSound(root, SoundBank::Splash());
    }});
    // The boat's end: the splash, with the crack of the hull over it.
    Resources::Register("Effects", Template{"Boat Wreck", [&t](SceneObject& root) {
        AddEffect(root, t.wake.startColor, 30, 1.2f);
        AddSound(root, SoundBank::Splash());
        // The crack has a source of its own on a child object, so it sounds together with the
        // splash and does not share its source.
        AddSound(SceneObject::Create("Hull", &root.transform()), SoundBank::BoatDestroyed());
    }});
    // Loading is possible only now that the effects are registered. The splash doubles as the
    // effect of a destroyed hazard, while the boat has its own wreck.
    lib.collectCoin = Resources::Load("Effects/Coin Collect");
    lib.collectGem = Resources::Load("Effects/Gem Collect");
    lib.hurt = Resources::Load("Effects/Hurt");
    lib.death = Resources::Load("Effects/Splash");
    lib.wreck = Resources::Load("Effects/Boat Wreck");

    // The gem goes before the coin because the coin's copy of `lib` must already hold the gem
    // template it may turn into.
    Resources::Register("Pickups", Template{"Gem", [&t, lib](SceneObject& root) { BuildPickup(root, t, lib, true); }});
    lib.gem = Resources::Load("Pickups/Gem");
    Resources::Register("Pickups", Template{"Coin", [&t, lib](SceneObject& root) { BuildPickup(root, t, lib, false); }});
    lib.coin = Resources::Load("Pickups/Coin");

    // `key` is captured by value, since the loop variable is gone when the boat is built.
    for (const char* key : Art::BOAT_KEYS)
        Resources::Register("Boats", Template{key, [&t, key](SceneObject& root) {
            AddModel(root, "Model", Art::Boat(key, t.scenery.boat), Art::VertexColoured(), Vector3(1.0f));
        }});
    Resources::Register("Projectiles", Template{"Projectile", [&t](SceneObject& root) {
        root.layer = GameLayers::PROJECTILES;
        static const auto mesh = ProceduralMeshes::Sphere(3, 5);
        AddModel(root, "Model", mesh, Solid(t.wake.startColor), Vector3(0.4f));
        // Not made kinematic, unlike the boat's body, so physics moves the projectile and it can
        // strike the solid box of a hazard.
        root.AddComponent<Rigidbody>();
        root.AddComponent<SphereCollider>(0.25f);
        auto& p = root.AddComponent<Projectile>();
        p.maxVelocity = 30;
        p.hitLayers = LayerMask(1u << GameLayers::HAZARDS);
        // Removes shots that hit nothing: at a top speed of 30 they cover at most 90 units in 3
        // seconds.
        root.AddComponent<DestroyAfterTime>().time = 3;
    }});
    Resources::Register("Player", Template{"Rig", [&t, lib](SceneObject& root) { BuildRig(root, t, lib); }});

    // The columns are name, cliff or not, size and health; a final number after the library adds
    // that many ring coins. Health climbs from 10 in Easy to 60 in Very Hard, and the hazards grow
    // with it. Very Hard has no coin trail, so its coins come from the Sea Stack's ring.
    RegisterHazard("Easy", {"Rock", false, {1.6f, 1.6f, 1.4f}, 10}, t, lib);
    RegisterHazard("Easy", {"Rock", false, {2.0f, 2.0f, 1.6f}, 10}, t, lib, 3);
    RegisterCoinTrail("Easy", t, lib, 3.5f, 4);
    RegisterHazard("Medium", {"Boulder", false, {2.6f, 2.6f, 2.0f}, 20}, t, lib);
    RegisterHazard("Medium", {"Cliff", true, {4.0f, 2.2f, 2.5f}, 30}, t, lib);
    RegisterCoinTrail("Medium", t, lib, 5.0f, 5);
    RegisterHazard("Hard", {"Cliff", true, {5.5f, 2.6f, 3.0f}, 40}, t, lib, 4);
    RegisterHazard("Hard", {"Boulder", false, {3.2f, 3.2f, 2.4f}, 30}, t, lib, 4);
    RegisterHazard("Very Hard", {"Cliff", true, {7.0f, 3.0f, 3.5f}, 50}, t, lib);
    RegisterHazard("Very Hard", {"Sea Stack", false, {4.0f, 4.0f, 3.0f}, 60}, t, lib, 5);
}

}  // namespace wl
