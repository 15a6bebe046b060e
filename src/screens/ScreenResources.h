#pragma once

#include <functional>
#include <vector>

// Sets CurrentScreenCode for its lifetime and puts the previous code back after.
class TScreenCodeScope
{
public:
    explicit TScreenCodeScope(int code);
    ~TScreenCodeScope();
    TScreenCodeScope(const TScreenCodeScope &) = delete;
    TScreenCodeScope &operator=(const TScreenCodeScope &) = delete;

private:
    int m_previous;
};

// What a screen has opened or registered, kept as the steps that undo it. Release runs
// them the last first; each step runs even when an earlier one failed, since a screen
// being destroyed cannot stop half way.
class TScreenResources
{
public:
    TScreenResources() = default;
    ~TScreenResources() { Release(); }
    TScreenResources(const TScreenResources &) = delete;
    TScreenResources &operator=(const TScreenResources &) = delete;

    void Add(std::function<void()> undo) { m_undo.push_back(std::move(undo)); }
    void Release();
    bool Empty() const { return m_undo.empty(); }

private:
    std::vector<std::function<void()>> m_undo;
};
