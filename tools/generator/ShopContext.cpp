/*
 * Adds a finished writer's rows to the shared counts, and picks catalogue entries weighted by
 * popularity.
 */
#include "ShopContext.h"

#include "ShopRandom.h"

void ShopContext::finish(TableWriter &writer)
{
    writer.flush();
    counts.rows[writer.table()] += writer.rowsWritten();
}

const CatalogueEntry &ShopContext::pickEntry(ShopRandom &random) const
{
    const int roll = random.between(1, catalogueWeights.last());
    // With running totals {3, 5, 9}, a roll of 4 finds 5 at index 1, so each entry wins in
    // proportion to its own weight.
    const auto at = std::lower_bound(catalogueWeights.begin(), catalogueWeights.end(), roll);
    return catalogue.at(int(at - catalogueWeights.begin()));
}
