#pragma once
// One running instance per user and home directory, through a local socket: a second start asks
// the first to come to the front and ends.
#include <QString>
#include <functional>

namespace kvr::ui {

enum class InstanceClaim {
    First,      // no other instance: this one now answers later starts
    Activated,  // another instance runs and was asked to come to the front: end with code 0
    Silent,     // another instance runs but does not answer: end quietly
};

// The endpoint name for a program and its home directory (user, program, home).
QString InstanceName(const QString& program, const QString& homeDir);

// Claims the endpoint. A leftover endpoint of a crashed instance (nobody listening) is removed
// and the claim succeeds. While this instance runs, each later start makes it call onActivate.
InstanceClaim ClaimInstance(const QString& name, std::function<void()> onActivate,
                            int answerTimeoutMs = 3000);

}  // namespace kvr::ui
