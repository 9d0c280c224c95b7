/*
 * Keeps the run's score and raises the saved best whenever a new score passes it.
 */
#include "economy/ScoreMgr.h"

#include "core/LocalSave.h"
#include "core/Send.h"
#include "refdata/TaskType.h"

namespace winery {

void ScoreMgr::Init() { m_bestScore = LocalSave::GetInt(TaskType::BestScore, 0); }

void ScoreMgr::SetScore(int score) {
    const int previous = m_score;
    m_score = score;
    // Strictly greater, so equalling a best of 50 with 50 saves and sends nothing extra.
    if (m_bestScore < score) SetBestScore(score);
    Send::SendMsg(SendType::ScoreChange, {score - previous, score});
}

void ScoreMgr::SetBestScore(int best) {
    m_bestScore = best;
    LocalSave::SetInt(TaskType::BestScore, best);
    Send::SendMsg(SendType::TaskValueChange, {TaskType::BestScore});
}

}  // namespace winery
