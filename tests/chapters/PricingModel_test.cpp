/*
 * Checks the pricing model against hand-worked values. basePrice is tried on cases that cover
 * fixed, linear, open and out-of-table ranges. Every price table must be continuous where one row
 * ends and the next begins. chapterCost must equal the base price times the coefficients of the
 * given cells and labels. Each expected price is written as the formula it should evaluate to, so
 * the case shows which row's a and b apply.
 */
#include "PricingModel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pricing;

namespace {

TEST(PricingModel, PricesByTheRangeOfTheQuantity)
{
    // The why text is streamed into the failure message, so a mismatch names the range that the
    // case exercises.
    const struct {
        int chapter;
        double x;
        double price;
        const char* why;
    } cases[] = {
        {5, 250, 3039 + 3.46 * 250, "inside a range"},
        {5, 150, 3731, "fixed price of the first range"},
        {5, 200, 3731, "upper end of the fixed range"},
        {5, 60000, 20804 + 0.78 * 60000, "last closed range"},
        {5, 80000, 75404, "open fixed range above 70000"},
        {9, 10, 3404, "fixed price of the first range"},
        {9, 4000, 18470 + 5.52 * 4000, "last published range"},
        {9, 5000, 19910 + 5.2 * 5000, "extension past 4500"},
        {9, 12000, 24110 + 4.6 * (0.4 * 10000 + 0.6 * 12000), "above the table"},
        {1, 3758, 3720 + 2.248 * 3758, "worked example of the earlier recommendations"},
        {1, 50, 716 + 6.0 * (0.4 * 100 + 0.6 * 50), "below the table"},
        {1, 100, 716 + 6.0 * 100, "lower end of the table"},
        {1, 60000, 14460 + 1.3 * (0.4 * 50000 + 0.6 * 60000), "above the table"},
        {4, 3, 4302 + 2505.5 * 3, "worked example of the earlier recommendations"},
        {4, 1, 6807.5, "fixed price of one direction"},
        {8, 0.2, 3500 + 9000 * (0.4 * 0.5 + 0.6 * 0.2), "below the table"},
        {3, 50, 1200, "fixed price"},
        {6, 0, 0, "no quantity"},
        {7, -5, 0, "negative quantity"},
    };
    // Out-of-table cases use the blended X. For example, chapter 9 at 12000 lies above its 10000
    // end, so X = 0.4·10000 + 0.6·12000 = 11200 and the price is 24110 + 4.6·11200 = 75630.
    for (const auto& c : cases)
        EXPECT_NEAR(basePrice(c.chapter, c.x), c.price, 1e-9) << c.chapter << " " << c.x << ": " << c.why;
}

TEST(PricingModel, TablesAreContinuousAtEveryBoundary)
{
    for (int chapter = 1; chapter <= 9; ++chapter) {
        const std::vector<PriceRow>& rows = priceTable(chapter);
        for (size_t i = 1; i < rows.size(); ++i) {
            // Every row but the last must have a to, or the next row would start at no defined
            // point. ASSERT stops the test before the dereference below.
            ASSERT_TRUE(rows[i - 1].to.has_value());
            const double x = *rows[i - 1].to;
            EXPECT_EQ(rows[i].from, x);
            // Both neighbours are evaluated at the shared boundary, and a row without b gives just
            // a. For example, chapter 5's fixed 3731 up to 200 must meet 3039 + 3.46·200 = 3731.
            const double below = rows[i - 1].a + rows[i - 1].b.value_or(0) * x;
            const double above = rows[i].a + rows[i].b.value_or(0) * x;
            EXPECT_NEAR(below, above, 1e-6) << "chapter " << chapter << " at " << x;
        }
    }
}

TEST(PricingModel, ChapterCostMultipliesTheCoefficientsOfTheWrittenCells)
{
    // Chapter 1 at 3758 m²: factor 1 (0.8), half of the area repeated, reconstruction.
    const double base = basePrice(1, 3758);
    // With no cells given, every written cell keeps its default, and the defaults must multiply to
    // 1.
    EXPECT_DOUBLE_EQ(chapterCost(1, 3758, {}), base);
    // Here E32 = 50 % contributes 0.75, so the product of the coefficients is 0.8·0.75·1.2 = 0.72
    // times the base price.
    EXPECT_DOUBLE_EQ(chapterCost(1, 3758, {{"E31", 0.8}, {"E32", 50}, {"E45", 1.2}}), base * 0.8 * 0.75 * 1.2);
    // Chapter 2: type 3, 20 % zone share.
    EXPECT_DOUBLE_EQ(chapterCost(2, 1000, {{"E74", 0.2}}, {{"D67", "СОУЭ 3-го типа ="}}),
                     basePrice(2, 1000) * 1.3 * 1.2);
    // Chapter 3: default label, an empty brief coefficient counts as 1.
    EXPECT_DOUBLE_EQ(chapterCost(3, 500, {{"E102", 0}}), basePrice(3, 500));
    // Chapter 8: two lines and 10 % difficult perimeter.
    EXPECT_DOUBLE_EQ(chapterCost(8, 2, {{"E287", 1.5}, {"E288", 10}}), basePrice(8, 2) * 1.5 * 1.1);
}

} // namespace
