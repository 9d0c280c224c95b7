/*
 * Keeps one TaskInfo per task row and completes it when its saved counter reaches the row's
 * Condition. A counter change arrives as TaskValueChange, carrying only the type; matching tasks
 * then re-read the number from LocalSave, so a writer must store before it sends.
 */
#include "progression/TaskMgr.h"

#include <string>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "engine/log/Log.h"

namespace winery {

TaskInfo::TaskInfo(const RefTask& row) : refTask(row) {
    Refresh();
}

// The state is set before the counter because SetCurValue completes only a task still Doing; a
// task saved as complete is not announced again.
void TaskInfo::Refresh() {
    const bool done = LocalSave::GetBool(std::string(TASK_COMPLETE) + std::to_string(refTask.TaskId), false);
    taskState = done ? TaskState::Complete : TaskState::Doing;
    SetCurValue(LocalSave::GetInt(refTask.TaskType, 0));
}

void TaskInfo::SetCurValue(int value) {
    m_curValue = value;
    if (taskState == TaskState::Doing && m_curValue >= refTask.Condition) CompleteTask();
}

// The flag is saved before Refresh, which then reads Complete; otherwise Refresh would find the
// goal met and call back here without end.
void TaskInfo::CompleteTask() {
    LocalSave::SetBool(std::string(TASK_COMPLETE) + std::to_string(refTask.TaskId), true);
    Refresh();
    Send::SendMsg(SendType::TaskComplete, {refTask.TaskId});
}

void TaskMgr::Init() {
    taskInfoList.clear();
    // Reserved up front: a completing task's message may reach code that reads this list.
    taskInfoList.reserve(RefTask::cacheMap.Count());
    // A task whose goal is already met completes inside emplace_back, before later rows have
    // entries.
    for (const auto& [id, row] : RefTask::cacheMap) taskInfoList.emplace_back(*row);
    Send::RegisterMsg(SendType::TaskValueChange, BroadcastCallBack(this, &TaskMgr::OnTaskValueChange));
}

void TaskMgr::Clear() {
    Send::UnregisterMsg(SendType::TaskValueChange, BroadcastCallBack(this, &TaskMgr::OnTaskValueChange));
}

void TaskMgr::OnTaskValueChange(Payload& payload) {
    const TaskType type = payload.at(0).As<TaskType>();
    for (TaskInfo& task : taskInfoList)
        if (task.refTask.TaskType == type) task.Refresh();
}

void TaskMgr::TaskValueChange(TaskType taskType, int value) {
    LocalSave::SetInt(taskType, value);
    Send::SendMsg(SendType::TaskValueChange, {taskType});
}

bool TaskMgr::TaskHasComplete(int taskId) {
    const TaskInfo* task = GetTaskInfo(taskId);
    if (!task) {
        engine::Log::Error("taskinfo is null:" + std::to_string(taskId));
        return false;
    }
    return task->taskState == TaskState::Complete;
}

TaskInfo* TaskMgr::GetTaskInfo(int taskId) {
    for (TaskInfo& task : taskInfoList)
        if (task.refTask.TaskId == taskId) return &task;
    return nullptr;
}

}  // namespace winery
