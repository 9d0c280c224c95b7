/*
 * Runs the aircraft as a chain of tweens in which the end of each move starts the next stage,
 * while the turns run alongside and trigger nothing. Show ends in OnLanded, which turns on the
 * idle effect and the collider; Hide turns both off before it lifts off. Either call first kills
 * the moves still running, so a flight can be reversed midway without an old completion firing.
 * Init has to run first, since without a model both do nothing.
 */
#include "rewards/HelicopterProxy.h"

#include <cmath>

#include "core/EnumNames.h"
#include "core/Send.h"
#include "core/StringFormat.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "engine/scene/ComponentRegistry.h"
#include "core/ADType.h"
#include "sdk/Analytics.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(HelicopterProxy);

namespace {
// Yaw in degrees that turns the world forward axis (0, 0, 1) towards `dir` on the ground plane.
float YawTowards(engine::Vec3 dir) {
    // Height is dropped so that the model stays level: for a spawn point at (0, 5, 10) the way in
    // is (0, 0, -10), which gives half a turn.
    return ToolMgr::SignedAngleBetween({0, 0, 1}, {dir.x, 0, dir.z}, {0, 1, 0});
}
}  // namespace

void HelicopterProxy::Init() {
    model = Util::GetChildControl<engine::GameObject>(this, "Helicopter");
    if (model) model->SetActive(false);
    psIdle = Util::GetChildControl<engine::ParticleSystem>(this, "Effect_Idle");
    if (psIdle) psIdle->gameObject()->SetActive(false);
    m_collider = gameObject()->GetComponent<engine::BoxCollider>();
    if (m_collider) m_collider->SetEnabled(false);
    spawnPosTr = Util::GetChildControl<engine::GameObject>(this, "SpawnPosTr");
    // The marker's local position is used as the model's own, so both need the same parent for the
    // flight to start at the marker.
    if (spawnPosTr) spawnPos = spawnPosTr->transform().LocalPosition();
    propellerViews.clear();
    if (!model) return;
    const std::pair<const char*, const char*> rotors[] = {{"Cone001", "Cone"}, {"Cone002", "Cone (1)"}};
    for (const auto& [base, run] : rotors)
        propellerViews.push_back(
            std::make_unique<PropellerView>(Util::GetChildControl<engine::GameObject>(model, base),
                                            Util::GetChildControl<engine::GameObject>(model, run)));
}

void HelicopterProxy::KillMoves() {
    m_move.Kill();
    m_turn.Kill();
}

void HelicopterProxy::Show() {
    if (!model) return;
    KillMoves();
    engine::Transform& t = model->transform();
    t.SetLocalPosition(spawnPos);
    t.SetLocalEulerAngles({0, YawTowards({-spawnPos.x, 0, -spawnPos.z}), 0});
    model->SetActive(true);
    m_move = engine::Tweens::LocalMove(t, {0, spawnPos.y, 0}, 3);
    m_move.OnComplete([this] {
        if (!model) return;
        engine::Transform& tr = model->transform();
        m_turn = engine::Tweens::LocalRotate(tr, {0, 180, 0}, 1);
        m_move = engine::Tweens::LocalMove(tr, {0, 0, 0}, 1);
        m_move.OnComplete([this] { OnLanded(); });
    });
}

void HelicopterProxy::OnLanded() {
    for (const auto& p : propellerViews) p->Run(false);
    if (psIdle) {
        psIdle->gameObject()->SetActive(true);
        psIdle->Play();
    }
    // Landed() reads this state, so it is on before the message goes out.
    if (m_collider) m_collider->SetEnabled(true);
    sdk::Analytics::DesignEvent(Format("ad_{0}_BtnDisplay", EnumName(ADType::FlyCoin)));
    Send::SendMsg(SendType::ShowAircraftBtn);
}

void HelicopterProxy::Hide() {
    if (!model) return;
    KillMoves();
    if (psIdle) psIdle->gameObject()->SetActive(false);
    if (m_collider) m_collider->SetEnabled(false);
    for (const auto& p : propellerViews) p->Run(true);
    engine::Transform& t = model->transform();
    // Captured by value below, because the callback runs after Hide has returned.
    const engine::Vec3 hover{0, spawnPos.y, 0};
    m_move = engine::Tweens::LocalMove(t, hover, 1);
    m_move.OnComplete([this, hover] {
        if (!model) return;
        engine::Transform& tr = model->transform();
        m_turn = engine::Tweens::LocalRotate(tr, {0, YawTowards(spawnPos - hover), 0}, 1);
        m_move = engine::Tweens::LocalMove(tr, spawnPos, 3);
        m_move.SetEase(engine::Ease::Linear);
        m_move.OnComplete([this] {
            if (model) model->SetActive(false);
        });
    });
}

void HelicopterProxy::OnDestroy() {
    // The tween callbacks hold this object's pointer, so they must not outlive it.
    KillMoves();
    propellerViews.clear();
}

}  // namespace winery
