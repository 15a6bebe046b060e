#pragma once

// A project's money as the project screen keeps it: the outstanding balance from base
// rate, discount, sales tax, line items and payments, worked out in the same order and
// with the same cent rules as the program, so generated balances are the ones the
// program would compute.
struct ProjectMoney
{
    double baseRate = 0; // B
    double discount = 0; // D: percent, or an amount when discountIsAmount
    bool discountIsAmount = false;
    double salesTax = 0; // S, percent
    double taxableItems = 0; // T
    double otherItems = 0; // L
    double payments = 0; // P

    double outstanding() const; // O
};
