// The player's grade and the experience towards the next one. The grade is saved; the
// experience starts at 0 every run. At most one grade is gained per experience write.
#pragma once

#include <string_view>

#include "core/Payload.h"
#include "core/Singleton.h"

namespace winery {

class GradeMgr : public Singleton<GradeMgr> {
public:
    static constexpr int DefaultMaxExp = 100;
    static constexpr int GradeMaxExp = 100;
    static constexpr std::string_view GRADE = "Grade";
    // The highest grade whose experience goal still fits an int.
    static constexpr int MAX_GRADE = (2147483647 - DefaultMaxExp) / GradeMaxExp - 1;

    void Init();
    void Clear() {}

    int CurGrade() const { return m_curGrade; }
    // Saves the grade, recomputes the experience goal, sends GradeChange [diff, grade].
    void SetCurGrade(int grade);
    int CurExp() const { return m_curExp; }
    // Sets the experience, gaining one grade when it reaches the goal; sends ExpChange.
    void SetCurExp(int exp);
    int MaxExp() const { return m_maxExp; }
    // Recomputes the experience goal of the current grade (saturated at the int maximum).
    void MaxExpCalculation();
    // Adds the int amount in payload[0] to the experience.
    void OnExpAdd(Payload& payload);

private:
    int m_curGrade = 1;
    int m_maxExp = DefaultMaxExp + GradeMaxExp;
    int m_curExp = 0;
};

}  // namespace winery
