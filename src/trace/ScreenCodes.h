#pragma once

// The codes a screen puts into CurrentScreenCode while it is open. Datasets open
// updatable, and their rules act, only under their own screen's code.
enum ScreenCode : int {
    ScreenCode_None = 0,
    ScreenCode_ApplicationNotes = 400,
    ScreenCode_Species = 1025,
    ScreenCode_Pose = 1050,
    ScreenCode_Action = 1075,
    ScreenCode_Material = 1100,
    ScreenCode_Measure = 1200,
    ScreenCode_Graphic = 1300,
    ScreenCode_Text = 1350,
    ScreenCode_UserCustomer = 1425,
    ScreenCode_UserProject = 1450,
    ScreenCode_UserVendor = 1475,
    ScreenCode_UserCommission = 1480,
    ScreenCode_Business = 1500,
    ScreenCode_TaxCategory = 1520,
    ScreenCode_Customer = 2000,
    ScreenCode_CustomerPayment = 2100,
    ScreenCode_Project = 3100,
    ScreenCode_Vendor = 4000,
    ScreenCode_CommissionAgent = 5000,
    ScreenCode_SuppliesOnHand = 6333,
    ScreenCode_SuppliesAcquire = 6666,
    ScreenCode_Backup = 7333,
    ScreenCode_Restore = 7666,
    ScreenCode_Export = 7777,
    // The report selection screens use their report's code (8101 to 8122).
};
