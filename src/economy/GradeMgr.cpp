#include "economy/GradeMgr.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "engine/log/Log.h"

namespace winery {

void GradeMgr::Init() {
    const int stored = LocalSave::GetInt(GRADE, 1);
    // Only a damaged or edited save holds a grade below 1 or one whose goal overflows.
    m_curGrade = std::clamp(stored, 1, MAX_GRADE);
    if (m_curGrade != stored)
        engine::Log::Warning("Stored grade " + std::to_string(stored) + " is out of range; reading " +
                             std::to_string(m_curGrade));
    MaxExpCalculation();
    m_curExp = 0;
}

void GradeMgr::MaxExpCalculation() {
    // Widened and saturated, so that no grade a caller writes wraps the goal negative.
    const std::int64_t goal = static_cast<std::int64_t>(m_curGrade) * GradeMaxExp + DefaultMaxExp;
    m_maxExp = static_cast<int>(std::clamp<std::int64_t>(goal, INT_MIN, INT_MAX));
}

void GradeMgr::SetCurGrade(int grade) {
    const int previous = m_curGrade;
    m_curGrade = grade;
    LocalSave::SetInt(GRADE, m_curGrade);
    MaxExpCalculation();
    Send::SendMsg(SendType::GradeChange, {grade - previous, grade});
}

void GradeMgr::SetCurExp(int exp) {
    const int previous = m_curExp;
    const int goal = m_maxExp;
    m_curExp = exp;
    if (exp >= goal) {
        m_curExp = exp - goal;
        SetCurGrade(CurGrade() + 1);
    }
    Send::SendMsg(SendType::ExpChange, {exp - previous, m_curExp, m_maxExp});
}

void GradeMgr::OnExpAdd(Payload& payload) { SetCurExp(CurExp() + payload.at(0).As<int>()); }

}  // namespace winery
