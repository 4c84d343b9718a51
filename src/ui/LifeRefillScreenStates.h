#pragma once

// What the refill screen reports to whoever opened it.
enum class LifeRefillScreenStates
{
    Close = 0,
    AddLifesSuccess = 1,
};
