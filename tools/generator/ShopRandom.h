#pragma once

#include <QDate>
#include <QList>
#include <QRandomGenerator>

#include <initializer_list>

// The generator's dice. Every part of the shop draws from its own stream, seeded from
// the run's seed and the part's number, so a part's rows do not shift when another
// part draws more or less (a larger shop keeps the same price catalogue).
class ShopRandom
{
public:
    ShopRandom(quint32 seed, quint32 part)
    {
        const quint32 words[] = {seed, part};
        m_generator = QRandomGenerator(words, 2);
    }

    // lowest to highest, both included.
    int between(int lowest, int highest) { return lowest + int(m_generator.bounded(quint32(highest - lowest + 1))); }
    bool chance(int percent) { return between(1, 100) <= percent; }
    // A whole number of cents between the two amounts, as money.
    double money(int lowestCents, int highestCents) { return between(lowestCents, highestCents) / 100.0; }
    QDate dayBetween(const QDate &first, const QDate &last)
    {
        return first.addDays(between(0, int(first.daysTo(last))));
    }

    template <typename T> const T &pick(const QList<T> &list) { return list.at(between(0, int(list.size()) - 1)); }

    // count different items of the list, in the list's order.
    template <typename T> QList<T> pickSome(const QList<T> &list, int count)
    {
        QList<T> chosen;
        int left = int(list.size());
        for (const T &item : list) {
            if (int(chosen.size()) < count && between(1, left) <= count - int(chosen.size()))
                chosen.append(item);
            --left;
        }
        return chosen;
    }

    // How many successes in trials throws of the given chance per thousand.
    int successes(int trials, int perThousand)
    {
        int hits = 0;
        for (int i = 0; i < trials; ++i)
            hits += between(1, 1000) <= perThousand ? 1 : 0;
        return hits;
    }

private:
    QRandomGenerator m_generator;
};
