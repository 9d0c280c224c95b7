#include "economy/GradeMgr.h"

#include "core/LocalSave.h"
#include "core/Send.h"

namespace winery {

void GradeMgr::Init() {
    m_curGrade = LocalSave::GetInt(GRADE, 1);
    MaxExpCalculation();
    m_curExp = 0;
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
