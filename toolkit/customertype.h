#pragma once
// The session record's customer type (FMusteriTipi) as the program reads it:
// 1 and 2 are sales representatives, every other value is a customer, of
// which types 3 and 4 see less. The wire keeps the raw number.

#include <QtGlobal>

enum class CustomerType : qint32 {
    Customer = 0,              // any value not listed below
    Representative = 1,
    SeniorRepresentative = 2,  // a representative who may also change prices of open balances
    CustomerWithoutStatus = 3, // no availability column in the basket
    CustomerWithoutCampaigns = 4,
};

constexpr CustomerType customerTypeOf(qint32 musteriTipi)
{
    return musteriTipi >= 1 && musteriTipi <= 4 ? CustomerType(musteriTipi) : CustomerType::Customer;
}

constexpr bool isRepresentative(CustomerType t)
{
    return t == CustomerType::Representative || t == CustomerType::SeniorRepresentative;
}
