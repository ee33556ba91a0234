#pragma once
#include "engine/TimeSystem.h"

#include <deque>

// A queue of steps owned by a behaviour of type T: each step is a member
// function of the owner, run when the previous step's delay has run out and
// its condition, if any, holds. The owner calls Update once a frame.
//
// A sentinel {no step, 0, no condition} sits in front of the first step added
// to an empty sequence, so the front entry is always the step that has run and
// whose delay is being counted: the first step runs at the first Update.
template <typename T>
class TimedSequence
{
public:
    using Step = void (T::*)();
    using Condition = bool (T::*)();

    explicit TimedSequence(T* owner) : owner(owner) {}

    // A null step adds nothing, not even the sentinel.
    void AddStep(Step step, float delay) { AddConditionalStep(step, nullptr, delay); }

    // condition gates the move past step, asked after step's delay has run out.
    void AddConditionalStep(Step step, Condition condition, float delay)
    {
        if (step == nullptr)
            return;
        if (steps.empty())
        {
            steps.push_back(nullptr);
            delays.push_back(0.0f);
            conditions.push_back(nullptr);
        }
        steps.push_back(step);
        delays.push_back(delay);
        conditions.push_back(condition);
    }

    // At most one step runs per call, so steps with delay 0 follow one a frame.
    void Update()
    {
        if (steps.empty())
            return;
        delays.front() -= useRawTime ? Time::frameTime : Time::scaledFrameTime;
        if (delays.front() > 0.0f)
            return;
        if (const Condition condition = conditions.front(); condition != nullptr)
        {
            // The condition may clear this sequence (and start a new one):
            // then there is no front entry of ours left to remove.
            const unsigned clearsBefore = clears;
            if (!(owner->*condition)() || clears != clearsBefore)
                return;
        }
        steps.pop_front();
        delays.pop_front();
        conditions.pop_front();
        // Copied out first: the step may add to or clear this sequence.
        if (!steps.empty())
            if (const Step next = steps.front(); next != nullptr)
                (owner->*next)();
    }

    // Empties the queues, the sentinel too; the next step added starts afresh.
    void Clear()
    {
        ++clears;
        steps.clear();
        delays.clear();
        conditions.clear();
    }

    bool IsEmpty() const { return steps.empty(); }

    T* owner;
    std::deque<Step> steps;
    std::deque<float> delays;
    std::deque<Condition> conditions;
    // Count in raw frame time, for owners that must run while the game is frozen.
    bool useRawTime = false;

private:
    unsigned clears = 0;
};
