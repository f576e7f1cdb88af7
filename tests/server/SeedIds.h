#pragma once

// Ids of the demo seed that the server tests lean on (the seed inserts in a fixed order).
namespace seed {

constexpr int kAdmin = 1, kGuru = 2, kTrainee = 3, kTech = 4, kCustomerUser = 5;
constexpr int kJane = 1, kRobert = 2, kMaria = 3, kLi = 4;
constexpr int kNewRush = 1, kNewJane = 2, kNewDeclinedByGuru = 3, kNewHotel = 4;
constexpr int kGuruWaiting = 5, kGuruPickedUp = 8, kGuruPromoted = 10, kGuruRush = 11;
constexpr int kGuruInProgress = 12, kGuruOutbound = 13, kGuruOutboundNoItems = 15;
constexpr int kGuruFinalized = 16, kGuruComplete = 19, kGuruCancelled = 22;
constexpr int kTraineeWaiting = 24;
constexpr int kTechUnassigned = 26, kTechWaiting = 28, kTechInProgress = 30, kTechOnHold = 35;
constexpr int kSite1Orders = 25;
constexpr int kWashService = 1, kShirtService = 2, kComforterService = 3, kAlterService = 4;
constexpr int kDeepCleaningService = 6;

}  // namespace seed
