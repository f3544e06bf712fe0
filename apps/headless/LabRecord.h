#pragma once

#include <cstdio>
#include <set>
#include <string>
#include <vector>

class Scene;
class Undead_Creation_Sc;
class Fabricator_Sc;

// What a balance-lab run writes about the game it watches: one timeline row per game minute
// and the moment of each milestone. It only reads the game.
class LabRecord {
public:
    // The state a timeline row shows, read from the scene (or kept from the last reading
    // while the game is closed).
    struct Reading {
        double income = 0;     // the income total
        double perSecond = 0;  // "/S", as the fabricators hold their income now
        double parts = 0;
        int skulls = 0;
        int levels = 0;  // fabricator levels, summed
        int deliveryman = 0;
        int releases = 0;
        int research = 0;  // research levels completed, summed
        double boostMinutes = 0;
        int multiplier = 1;
    };

    // Both files are written as rows come; false when one cannot be opened.
    bool Open(const std::string& timelinePath, const std::string& milestonesPath);
    ~LabRecord();

    // A scene to read from, at each launch; null while the game is closed.
    void Watch(Scene* scene);
    // At each game second while the game runs: notes the milestones reached.
    void Check(double seconds);
    // Income that came in (walkers, rewards) or offline income collected, for the
    // cumulative columns.
    void Earned(double amount) { earned_ += amount; }
    void Collected(double amount) { collected_ += amount; }
    // One row for game minute `minute`, open or closed.
    void Row(long minute, bool open);

    const Reading& Last() const { return last_; }
    int Milestones() const { return static_cast<int>(reached_.size()); }

    // The walking-speed tier of a deliveryman level (1 up to 25, then 26, 51, 101, 251, 501,
    // 1001 start the next ones); 0 when not hired.
    static int DeliverymanTier(int level);
    static const char* kTimelineHeader;

private:
    void Read();
    void Reach(const std::string& name, const char* kind, double seconds);

    std::FILE* timeline_ = nullptr;
    std::FILE* milestones_ = nullptr;
    Scene* scene_ = nullptr;
    Undead_Creation_Sc* game_ = nullptr;
    std::vector<Fabricator_Sc*> fabricators_;
    Reading last_;
    double earned_ = 0, collected_ = 0;
    std::set<std::string> reached_;
    int magnitude_ = 0;  // the highest power of 1000 the income total has reached
};
