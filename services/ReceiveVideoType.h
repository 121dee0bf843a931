#pragma once
// What the garage's pending video pays for, remembered by the garage while it waits.
enum class ReceiveVideoType { AirDrop = 0, GetCar = 1 };
