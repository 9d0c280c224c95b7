// The running score of a run and the best score ever reached (saved under "BestScore").
#pragma once

#include "core/Singleton.h"

namespace winery {

class ScoreMgr : public Singleton<ScoreMgr> {
public:
    void Init();
    void Clear() {}

    int Score() const { return m_score; }
    // Sets the score; a new best is saved first (TaskValueChange), then ScoreChange.
    void SetScore(int score);
    int BestScore() const { return m_bestScore; }
    // Saves the best score and sends TaskValueChange [TaskType.BestScore].
    void SetBestScore(int best);

private:
    int m_score = 0;
    int m_bestScore = 0;
};

}  // namespace winery
