/*
 * Checks the state that rendering reads: materials, shader globals, quality level, machine
 * information, line geometry and the per-frame counts. Renderers, cameras and lights are created
 * as components in a headless game, and stepping a frame refreshes the stored statistics. Shader
 * globals and the memory override are static, so they outlive a scene object and are cleared
 * through Statics::ResetAll.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModel.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/SystemInfo.h"
#include "engine/render/meshes/ProceduralMeshes.h"
#include "tests/support/HeadlessGame.h"

using namespace wl;

namespace {

class RenderModelTest : public test::HeadlessGame {
protected:
    RenderModelTest() = default;
};

}  // namespace

TEST_F(RenderModelTest, MaterialInstanceIsPrivateToItsRenderer) {
    auto shared = std::make_shared<Material>("Lit", "Hull");
    shared->SetColor("_EmissionColor", Color::black());
    auto& r1 = SceneObject::Create("a").AddComponent<MeshRenderer>();
    auto& r2 = SceneObject::Create("b").AddComponent<MeshRenderer>();
    r1.SetSharedMaterial(shared);
    r2.SetSharedMaterial(shared);

    // The first call to material() copies the shared material into an instance for this renderer
    // alone. From then on sharedMaterial() returns that instance too, while r2 still points at the
    // original.
    Material& own = r1.material();
    own.SetColor(Color::red());
    own.SetColor("_EmissionColor", Color::yellow());
    own.SetFloat("_Glossiness", 0.8f);
    EXPECT_EQ(&r1.material(), &own);  // made once
    EXPECT_EQ(r1.sharedMaterial().get(), &own);
    EXPECT_EQ(own.name, "Hull (Instance)");
    EXPECT_EQ(own.GetColor("_EmissionColor"), Color::yellow());
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_EQ(shared->GetColor("_EmissionColor"), Color::black());
    // A property first set on the instance must not appear on the shared material.
    EXPECT_FALSE(shared->HasProperty("_Glossiness"));
    EXPECT_EQ(r2.sharedMaterial(), shared);

    // Editing the shared material reaches every renderer still using it.
    shared->SetColor("_BaseColor", Color::blue());
    EXPECT_EQ(r2.sharedMaterial()->GetColor("_BaseColor"), Color::blue());
    // The instance was copied before this edit, so it does not see the blue. It also shows that
    // the plain colour set to red above is not stored under _BaseColor: an unset colour reads as
    // clear.
    EXPECT_EQ(own.GetColor("_BaseColor"), Color::clear());

    // A new shared material drops the instance.
    r1.SetSharedMaterial(shared);
    // The renderer has let go of its instance here, so the reference own must not be used any
    // more.
    EXPECT_FALSE(r1.hasMaterialInstance());
    EXPECT_EQ(r1.sharedMaterial(), shared);
}

TEST_F(RenderModelTest, ShaderGlobalsByNameAndIdAndTextureLifetime) {
    const int id = Shader::PropertyToID("_WaveTime");
    EXPECT_EQ(Shader::PropertyToID("_WaveTime"), id);
    EXPECT_NE(Shader::PropertyToID("_Wind"), id);
    EXPECT_EQ(Shader::IdToName(id), "_WaveTime");
    EXPECT_EQ(Shader::GetGlobalFloat("_WaveTime"), 0.0f);
    Shader::SetGlobalFloat("_WaveTime", 2.5f);
    // Written by name and read by id: both reach the same value.
    EXPECT_EQ(Shader::GetGlobalFloat(id), 2.5f);
    Shader::SetGlobalVector("_Wind", {1, 0, 2, 0});
    EXPECT_EQ(Shader::GetGlobalVector("_Wind"), Vector4(1, 0, 2, 0));
    {
        RenderTexture reflection(128, 128, 16, "reflection");
        Shader::SetGlobalTexture("_ReflectionTex", &reflection);
        EXPECT_EQ(Shader::GetGlobalTexture("_ReflectionTex"), &reflection);
    }
    // The globals hold a plain pointer, so a destroyed texture has to be taken out of them or this
    // lookup would return a dangling address.
    EXPECT_EQ(Shader::GetGlobalTexture("_ReflectionTex"), nullptr);  // gone with the texture

    Statics::ResetAll();
    EXPECT_EQ(Shader::GetGlobalFloat("_WaveTime"), 0.0f);
    // Code may keep an id in a static variable, so a reset clears the values but must not renumber
    // the names.
    EXPECT_EQ(Shader::PropertyToID("_WaveTime"), id);  // ids survive a reset
}

TEST_F(RenderModelTest, QualityChangeRaisesOnceWithTheClampedLevel) {
    std::vector<int> seen;
    auto conn = QualitySettings::activeQualityLevelChanged.Connect([&](int level) { seen.push_back(level); });
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::High);
    QualitySettings::SetQualityLevel(QualitySettings::Low, false);
    EXPECT_FALSE(QualitySettings::lastChangeAppliedExpensive());
    QualitySettings::SetQualityLevel(QualitySettings::Low);  // unchanged: no event
    QualitySettings::SetQualityLevel(7);
    // Three calls, two events: Low raises 0, the repeated Low raises nothing, and 7 is clamped to
    // 2 before listeners see it.
    EXPECT_EQ(seen, (std::vector<int>{0, 2}));
    EXPECT_EQ(QualitySettings::names()[QualitySettings::Medium], "Medium");
}

TEST_F(RenderModelTest, SystemInfoReadsTheMachineAndTakesAnOverride) {
    EXPECT_GT(SystemInfo::systemMemorySize(), 0);
    EXPECT_GE(SystemInfo::processorCount(), 1);
    EXPECT_FALSE(SystemInfo::operatingSystem().empty());
    EXPECT_FALSE(SystemInfo::deviceModel().empty());
    // Read before the override is set, so the reset can be checked against the machine's own
    // value.
    const int real = SystemInfo::systemMemorySize();
    SystemInfo::SetSystemMemorySizeOverride(1024);
    EXPECT_EQ(SystemInfo::systemMemorySize(), 1024);
    Statics::ResetAll();
    EXPECT_EQ(SystemInfo::systemMemorySize(), real);
}

TEST_F(RenderModelTest, FrameStatsCountWhatWouldBeDrawn) {
    SceneObject::Create("cam").AddComponent<Camera>();
    auto& boat = SceneObject::Create("boat").AddComponent<MeshRenderer>();
    boat.mesh = ProceduralMeshes::Cube();
    SceneObject::Create("no mesh").AddComponent<MeshRenderer>();
    auto& wake = SceneObject::Create("wake").AddComponent<LineRenderer>();
    wake.SetPositionCount(3);
    SceneObject::Create("dot").AddComponent<LineRenderer>().SetPositionCount(1);
    auto& spray = SceneObject::Create("spray").AddComponent<ParticleSystem>();
    // Without automatic play the count stays at exactly the 7 particles emitted by hand.
    spray.main.playOnAwake = false;
    spray.Emit(7);
    SceneObject::Create("sun").AddComponent<Light>();

    StepFrames(1);
    // The renderer without a mesh and the line with a single point are left out, as neither has
    // anything to draw; a line needs two points.
    EXPECT_EQ(RenderModel::lastFrame(), (RenderStats{1, 1, 1, 7, 1}));
    EXPECT_EQ(Light::All().size(), 1u);

    boat.SetEnabled(false);
    wake.sceneObject().SetActive(false);
    StepFrames(1);
    // Disabling the component and deactivating its object both take a renderer out of the count.
    // The particles and the light are untouched.
    EXPECT_EQ(RenderModel::lastFrame(), (RenderStats{1, 0, 0, 7, 1}));
    EXPECT_EQ(RenderModel::Collect(), RenderModel::lastFrame());
}

TEST_F(RenderModelTest, RegistriesKeepCreationOrderAcrossReenabling) {
    auto& a = SceneObject::Create("a").AddComponent<LineRenderer>();
    auto& b = SceneObject::Create("b").AddComponent<LineRenderer>();
    auto& c = SceneObject::Create("c").AddComponent<LineRenderer>();
    a.SetEnabled(false);
    b.SetEnabled(false);
    b.SetEnabled(true);
    a.SetEnabled(true);
    // Adding to the end on every enable would give c, b, a here.
    EXPECT_EQ(LineRenderer::All(), (std::vector<LineRenderer*>{&a, &b, &c}));
}

TEST_F(RenderModelTest, LineWidthFollowsEndsOrCurveAndLocalPointsFollowTheTransform) {
    auto& line = SceneObject::Create("line").AddComponent<LineRenderer>();
    line.startWidth = 2;
    line.endWidth = 0;
    // Between the ends the width is interpolated: 2 at the start and 0 at the end give 1.5 a
    // quarter of the way along.
    EXPECT_FLOAT_EQ(line.WidthAt(0.25f), 1.5f);
    line.widthCurve = AnimationCurve::Linear(0, 1, 1, 3);
    line.widthMultiplier = 0.5f;
    // The curve replaces the two end widths: it reads 2 halfway from 1 to 3, and the multiplier
    // 0.5 makes that 1. The end widths would have given 0.5.
    EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 1.0f);

    line.SetPositionCount(2);
    line.SetPosition(1, {1, 0, 0});
    line.SetPosition(5, {9, 9, 9});  // out of range: ignored
    line.transform().SetPosition({0, 3, 0});
    // In world space the stored point is returned as it is, so moving the object has no effect
    // until useWorldSpace is turned off; then (0, 3, 0) is added.
    EXPECT_EQ(line.GetWorldPosition(1), Vector3(1, 0, 0));
    line.useWorldSpace = false;
    EXPECT_EQ(line.GetWorldPosition(1), Vector3(1, 3, 0));
}
