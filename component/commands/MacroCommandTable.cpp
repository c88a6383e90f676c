// The numbered macro commands: every number a macro may give, bound to the
// command method that carries it out, in ascending order of number.
#include <algorithm>
#include <array>
#include <iterator>

#include "commands/MacroCommandSet.h"

namespace {

using Entry = CMacroCommandSet::CommandEntry;

constexpr std::array kCommands = {
    Entry{1, &CMacroCommandSet::DoOleVerb},               // DoOleVerb
    Entry{3, &CMacroCommandSet::ActivatePaneByNumber},    // activate a pane
    Entry{5, &CMacroCommandSet::PutArrows},               // put arrows on the selected figure
    Entry{10, &CMacroCommandSet::AddFiguresToSelection},  // add figures to the selection by number
    Entry{13, &CMacroCommandSet::AlignFigures},           // align figures
    Entry{15, &CMacroCommandSet::SpaceFigures},           // space figures between two points
    Entry{17, &CMacroCommandSet::SetAngleUnitSetting},    // set AngleUnit
    Entry{18, &CMacroCommandSet::AddAssistLine},          // AddAssistLine
    Entry{25, &CMacroCommandSet::SetValueAutoChange},     // ValueAutoChange
    Entry{26, &CMacroCommandSet::SetAutoScroll},          // set AutoScroll
    Entry{27, &CMacroCommandSet::SetAutoScrollRatio},     // set AutoScrollRatio
    Entry{28, &CMacroCommandSet::SetPaneBackground},      // set the pane background
    Entry{29, &CMacroCommandSet::SetBackPageName},        // set background page name
    Entry{30, &CMacroCommandSet::ShowPageBehind},         // show a page behind
    Entry{31, &CMacroCommandSet::DeleteBeforeCaret},      // delete characters before the caret
    Entry{32, &CMacroCommandSet::SetBackupOptions},       // SetBackupOptions
    Entry{34, &CMacroCommandSet::TurtleBackward},         // turtle backward
    Entry{35,
          &CMacroCommandSet::CreateBezierByAnchors},  // create Bezier curve by anchors and handles
    Entry{38, &CMacroCommandSet::CreateRectangle},    // create rectangle
    Entry{41, &CMacroCommandSet::RunOrderCommand},    // document command 6041-6044 by argument
    Entry{43, &CMacroCommandSet::GetFigureExtent},    // GetFigureExtent
    Entry{45, &CMacroCommandSet::PlaceReferenceFigure},        // place a reference figure
    Entry{47, &CMacroCommandSet::ResetTextFonts},              // text command 5021
    Entry{49, &CMacroCommandSet::CancelTextSelection},         // cancel the text selection
    Entry{53, &CMacroCommandSet::ChangeDotAppearance},         // change dot appearance
    Entry{55, &CMacroCommandSet::DefineGradation},             // define the command set gradation
    Entry{56, &CMacroCommandSet::ChangeFill},                  // change fill of the selection
    Entry{58, &CMacroCommandSet::ChangeLine},                  // change line of the selection
    Entry{60, &CMacroCommandSet::SetLineCapsAndJoins},         // line caps and joins
    Entry{62, &CMacroCommandSet::ChangeSelectedMeasureLines},  // change selected measure lines
    Entry{64, &CMacroCommandSet::SetChangeMeasureArrows},      // ChangeMLineSetup arrows
    Entry{65, &CMacroCommandSet::SetChangeMeasureLines},       // ChangeMLineSetup lines
    Entry{66, &CMacroCommandSet::SetChangeMeasureGeometry},    // ChangeMLineSetup geometry
    Entry{67, &CMacroCommandSet::SetChangeMeasureUnits},       // ChangeMLineSetup units
    Entry{68, &CMacroCommandSet::SetChangeMeasureCharacters},  // ChangeMLineSetup characters
    Entry{69, &CMacroCommandSet::SetChangeMeasureTolerance},   // ChangeMLineSetup tolerance
    Entry{70, &CMacroCommandSet::MoveReferenceFigure},         // move a reference figure
    Entry{72, &CMacroCommandSet::SetTextAlignment},            // text command 5026 with value
    Entry{73, &CMacroCommandSet::SetCharColor},                // set character colour
    Entry{75, &CMacroCommandSet::SetWidthConversion},          // text command 5025 with value
    Entry{
        77,
        &CMacroCommandSet::SetCharShape},  // set scaling, rotation, slant, weight, outline, reverse
    Entry{79, &CMacroCommandSet::SetCharSize},        // set character size
    Entry{81, &CMacroCommandSet::SetCharSpacing},     // set character spacing
    Entry{83, &CMacroCommandSet::SetCharDecoration},  // set underline, strike-through, upper line,
                                                      // pattern, border, decoration colour
    Entry{85, &CMacroCommandSet::SetBaseShift},       // set base shift
    Entry{87, &CMacroCommandSet::CreateCircle},       // create circle or arc
    Entry{90, &CMacroCommandSet::ClearSelection},     // clear the selection
    Entry{91, &CMacroCommandSet::RunFixedDocumentCommand<91>},  // document command 2022
    Entry{94, &CMacroCommandSet::TearAndMoveRectangle},         // tear off a rectangle and move it
    Entry{99, &CMacroCommandSet::EndReferenceEditing},          // end reference-figure editing
    Entry{100, &CMacroCommandSet::EndTextFrameEditing},         // end text editing
    Entry{105, &CMacroCommandSet::RunFixedDocumentCommand<105>},  // document command 6071
    Entry{107, &CMacroCommandSet::CreateCone},                    // special figure kind 11
    Entry{108, &CMacroCommandSet::ReplaceAgain},                  // ReplaceAgain
    Entry{109, &CMacroCommandSet::FindAgain},                     // FindAgain
    Entry{110, &CMacroCommandSet::MakeColorString},               // MakeColorString
    Entry{111, &CMacroCommandSet::MakePageString},                // MakePageString
    Entry{112, &CMacroCommandSet::MakePlaneString},               // MakePlaneString
    Entry{113, &CMacroCommandSet::SetCoordinateUnit},             // SetCoordinateUnit
    Entry{115, &CMacroCommandSet::ShowCoordinateWindow},          // ShowCoordinateWindow
    Entry{116, &CMacroCommandSet::CopySelectionToPoint},          // copy selection to a point
    Entry{118, &CMacroCommandSet::CopyPages},                     // copy pages
    Entry{121,
          &CMacroCommandSet::CommitTextFrame},  // open and close a text frame by number or name
    Entry{123, &CMacroCommandSet::GetCompositeChildCount},        // GetCompositeChildCount
    Entry{124, &CMacroCommandSet::GetFigureCount},                // GetFigureCount
    Entry{126, &CMacroCommandSet::GetTextFrameCount},             // GetTextFrameCount
    Entry{130, &CMacroCommandSet::MoveCaretByCodeCounted<7>},     // move caret, code 7
    Entry{131, &CMacroCommandSet::MoveCaretInDirection<1>},       // move caret, direction 1
    Entry{132, &CMacroCommandSet::MoveCaretByCodeCounted<8>},     // move caret, code 8
    Entry{133, &CMacroCommandSet::MoveCaretInDirection<2>},       // move caret, direction 2
    Entry{134, &CMacroCommandSet::MoveCaretInDirection<3>},       // move caret, direction 3
    Entry{135, &CMacroCommandSet::SetCursorShapeSetting},         // set CursorShape
    Entry{136, &CMacroCommandSet::MoveCaretInDirection<0>},       // move caret, direction 0
    Entry{137, &CMacroCommandSet::RunFixedDocumentCommand<137>},  // document command 2021
    Entry{140, &CMacroCommandSet::CreateCylinder},                // special figure kind 10
    Entry{141, &CMacroCommandSet::SetPointAttributes},            // SetPointAttributes
    Entry{142, &CMacroCommandSet::SetFillAttributes},             // SetFillAttributes
    Entry{143, &CMacroCommandSet::SetLineAttributes},             // SetLineAttributes
    Entry{144, &CMacroCommandSet::RunFixedDocumentCommand<144>},  // document command 6072
    Entry{146, &CMacroCommandSet::DeleteSelection},               // delete
    Entry{148, &CMacroCommandSet::RedrawPanes<148>},              // Redraw
    Entry{149, &CMacroCommandSet::RedrawPanes<149>},              // Redraw
    Entry{150, &CMacroCommandSet::DeleteAllReferenceFigures},     // delete all reference figures
    Entry{151, &CMacroCommandSet::ClearFrameText},                // clear the frame text
    Entry{152, &CMacroCommandSet::DeleteAssistLine},              // DeleteAssistLine
    Entry{154, &CMacroCommandSet::DeleteFromCaret},         // delete characters from the caret on
    Entry{158, &CMacroCommandSet::ClearPages},              // clear pages
    Entry{160, &CMacroCommandSet::SelectTextLines},         // select lines from the caret
    Entry{162, &CMacroCommandSet::DeleteReferenceFigures},  // delete reference figures
    Entry{164, &CMacroCommandSet::DeleteUnusedReferenceFigures},  // delete unused reference figures
    Entry{167, &CMacroCommandSet::DeleteViewObject},              // DeleteViewObject
    Entry{174, &CMacroCommandSet::SetBackPagesShown},             // set background pages shown
    Entry{177, &CMacroCommandSet::SetViewPlanes},                 // set view planes
    Entry{178, &CMacroCommandSet::ShowPointOfPage},               // show a point
    Entry{179, &CMacroCommandSet::SetZoomRatio},                  // set the zoom ratio
    Entry{180, &CMacroCommandSet::DivideFigures},                 // divide or copy along a path
    Entry{182, &CMacroCommandSet::SetDocumentInformation},        // SetDocumentInformation
    Entry{184, &CMacroCommandSet::CreatePoint},                   // create point
    Entry{187, &CMacroCommandSet::SetInputDotAppearance},         // SetInputDotAppearance
    Entry{189, &CMacroCommandSet::CreatePointSet},                // create point set
    Entry{190, &CMacroCommandSet::DrawFigureInViews},             // DrawFigureInViews
    Entry{191, &CMacroCommandSet::SetDrawMode},                   // SetDrawMode
    Entry{194, &CMacroCommandSet::RepeatTextRange},      // repeat the text range at the caret
    Entry{195, &CMacroCommandSet::SetSelectionDisplay},  // set selection display
    Entry{196, &CMacroCommandSet::SetSnapRegionCorner},  // SetSnapRegionCorner
    Entry{200, &CMacroCommandSet::OpenReferenceFigure},  // open a reference figure for editing
    Entry{202, &CMacroCommandSet::CreateEllipse},        // create ellipse or arc
    Entry{205, &CMacroCommandSet::PasteToFitPlain},      // PasteToFitPlain
    Entry{206, &CMacroCommandSet::StepCaretByCode<6>},   // caret step code 6
    Entry{285, &CMacroCommandSet::SetEvenSpaceColumns},  // set even-spacing column count
    Entry{289, &CMacroCommandSet::EndDrawOnly},          // EndDrawOnly
    Entry{290, &CMacroCommandSet::ScaleSelection},       // scale selection
    Entry{292, &CMacroCommandSet::RunFixedDocumentCommand<292>},  // document command 6073
    Entry{297, &CMacroCommandSet::CopyMeasureLineToChangeSetup},  // copy selected measure line
                                                                  // settings to ChangeMLineSetup
    Entry{298, &CMacroCommandSet::TakeDotAppearanceFromChange},   // TakeDotAppearanceFromChange
    Entry{299, &CMacroCommandSet::NoTextOperation<299>},          // no operation
    Entry{300, &CMacroCommandSet::TakeLineAttributesFromChange},  // TakeLineAttributesFromChange
    Entry{301, &CMacroCommandSet::NoTextOperation<301>},          // no operation
    Entry{302, &CMacroCommandSet::CopyMeasureLineToSetup},  // copy selected measure line settings
                                                            // to MLineSetup
    Entry{303, &CMacroCommandSet::SetCompositeName},        // SetCompositeName
    Entry{310, &CMacroCommandSet::SetTextFonts},            // set fonts
    Entry{312, &CMacroCommandSet::TurtleForward},           // turtle forward
    Entry{315, &CMacroCommandSet::GetActivePaneNumber},     // number of the active pane
    Entry{318, &CMacroCommandSet::GetPaneBackground},       // get the pane background kind
    Entry{319, &CMacroCommandSet::GetBackPageName},         // get background page name
    Entry{320, &CMacroCommandSet::GetBackupOptions},        // GetBackupOptions
    Entry{321, &CMacroCommandSet::GetBezierNodes},          // GetBezierNodes
    Entry{322, &CMacroCommandSet::GetPenPosition},          // GetPenPosition
    Entry{323, &CMacroCommandSet::GetCaretCharacter},       // GetCaretCharacter
    Entry{324, &CMacroCommandSet::GetCharColor},            // get character colour
    Entry{325, &CMacroCommandSet::GetCaretCharacterKind},   // get character class at caret
    Entry{
        326,
        &CMacroCommandSet::GetCharShape},  // get scaling, rotation, slant, weight, outline, reverse
    Entry{327, &CMacroCommandSet::GetCharSize},        // get character size
    Entry{328, &CMacroCommandSet::GetCharDecoration},  // get underline and decoration attributes
    Entry{329, &CMacroCommandSet::GetCaretCharacterClass},  // GetCaretCharacterClass
    Entry{330, &CMacroCommandSet::GetBaseShift},            // get base shift
    Entry{331, &CMacroCommandSet::GetCaretColumn},          // get caret column
    Entry{332, &CMacroCommandSet::GetCoordinateUnit},       // GetCoordinateUnit
    Entry{335, &CMacroCommandSet::GetPointAttributes},      // GetPointAttributes
    Entry{336, &CMacroCommandSet::GetFillAttributes},       // GetFillAttributes
    Entry{337, &CMacroCommandSet::GetLineAttributes},       // GetLineAttributes
    Entry{338, &CMacroCommandSet::GetBackPagesShown},       // get background pages shown
    Entry{339, &CMacroCommandSet::GetViewPlanes},           // get view planes
    Entry{340, &CMacroCommandSet::GetZoomRatio},            // get the zoom ratio
    Entry{341, &CMacroCommandSet::GetVisibleRectangle},     // visible rectangle
    Entry{342, &CMacroCommandSet::GetDocumentInformation},  // GetDocumentInformation
    Entry{343, &CMacroCommandSet::GetPointPosition},        // GetPointPosition
    Entry{344, &CMacroCommandSet::GetInputDotAppearance},   // GetInputDotAppearance
    Entry{345, &CMacroCommandSet::GetSelectionDisplay},     // get selection display
    Entry{346, &CMacroCommandSet::GetEllipseGeometry},      // GetEllipseGeometry
    Entry{347, &CMacroCommandSet::GetEvenSpaceColumns},     // get even-spacing column count
    Entry{348, &CMacroCommandSet::GetFigureOnPage},         // GetFigureOnPage
    Entry{349, &CMacroCommandSet::GetCompositeChild},       // GetCompositeChild
    Entry{350, &CMacroCommandSet::GetCompositeName},        // GetCompositeName
    Entry{351, &CMacroCommandSet::GetEditStateWord},        // GetEditStateWord
    Entry{352, &CMacroCommandSet::GetFigureKindName},       // GetFigureKindName
    Entry{355, &CMacroCommandSet::GetCaretFont},            // get the font at the caret
    Entry{356, &CMacroCommandSet::ListTextFonts},           // list fonts
    Entry{358, &CMacroCommandSet::GetInputGradation},       // GetInputGradation
    Entry{359, &CMacroCommandSet::GetGridSettings},         // GetGridSettings
    Entry{360, &CMacroCommandSet::GetCompositeText},        // get a composite text
    Entry{361, &CMacroCommandSet::GetInputInterior},        // GetInputInterior
    Entry{362, &CMacroCommandSet::GetIndentPositions},      // get indent positions
    Entry{363, &CMacroCommandSet::GetInputPlanes},          // get input planes
    Entry{364, &CMacroCommandSet::GetWritingDirection},     // get writing direction
    Entry{366, &CMacroCommandSet::GetLineEnds},             // GetLineEnds
    Entry{367, &CMacroCommandSet::GetInputLineAttributes},  // GetInputLineAttributes
    Entry{368,
          &CMacroCommandSet::GetEditorLineSpacing},     // get the editor value of text command 5031
    Entry{369, &CMacroCommandSet::GetPolylinePoints},   // GetPolylinePoints
    Entry{373, &CMacroCommandSet::IsMouseCursorShown},  // is the mouse cursor shown
    Entry{374, &CMacroCommandSet::GetPaneUnderMouse},   // number of the pane under the mouse
    Entry{375, &CMacroCommandSet::GetMousePosition},    // mouse position
    Entry{376, &CMacroCommandSet::NoOperation<376>},    // no operation
    Entry{377, &CMacroCommandSet::GetCurrentPage},      // get current page
    Entry{380, &CMacroCommandSet::GetPlaneName},        // get plane name
    Entry{381, &CMacroCommandSet::GetPerPagePlanes},    // get PageRegist
    Entry{382, &CMacroCommandSet::GetSnapSettings},     // GetSnapSettings
    Entry{383, &CMacroCommandSet::GetEditRegion},       // get the edit region
    Entry{384, &CMacroCommandSet::GetCaretLine},        // get caret line
    Entry{385, &CMacroCommandSet::GetDraftModeSetting},       // get DraftMode
    Entry{386, &CMacroCommandSet::GetSearchOptions},          // GetSearchOptions
    Entry{387, &CMacroCommandSet::GetSelectedFigureNumbers},  // selected figure numbers
    Entry{388, &CMacroCommandSet::GetSelectionPage},          // page of the selection
    Entry{389, &CMacroCommandSet::AnswerOne},                 // (constant 1)
    Entry{390, &CMacroCommandSet::GetSelectPlanes},           // get select planes
    Entry{391, &CMacroCommandSet::GetTextFrameName},          // get the name of the open text frame
    Entry{392, &CMacroCommandSet::GetTextFrameStyle},         // get text-frame style
    Entry{395, &CMacroCommandSet::GetPointX},                 // GetPointX
    Entry{396, &CMacroCommandSet::GetPointY},                 // GetPointY
    Entry{397, &CMacroCommandSet::SetInputGradation},         // SetInputGradation
    Entry{398, &CMacroCommandSet::SetGridSettings},           // SetGridSettings
    Entry{400, &CMacroCommandSet::SetCompositeText},          // set a composite text
    Entry{403, &CMacroCommandSet::FillWithAttributes},        // fill with attributes
    Entry{406, &CMacroCommandSet::SetInputInterior},          // SetInputInterior
    Entry{409, &CMacroCommandSet::HideTurtle},                // hide turtle
    Entry{411, &CMacroCommandSet::SetIndentPositions},        // set indent positions
    Entry{415, &CMacroCommandSet::SetSimpleDrag},             // SetSimpleDrag
    Entry{417, &CMacroCommandSet::SetInputPlanes},            // set input planes
    Entry{420, &CMacroCommandSet::InsertDocumentOverlapHere},  // InsertDocumentOverlapHere
    Entry{422, &CMacroCommandSet::InsertDocumentOverlap},      // InsertDocumentOverlap
    Entry{424, &CMacroCommandSet::InsertDocumentPage},         // InsertDocumentPage
    Entry{426, &CMacroCommandSet::InsertDocumentText},         // InsertDocumentText
    Entry{428, &CMacroCommandSet::InsertFigureOnPage},         // InsertFigureOnPage
    Entry{429, &CMacroCommandSet::InsertIntoComposite},        // InsertIntoComposite
    Entry{430, &CMacroCommandSet::InsertReferFig},             // InsertReferFig
    Entry{432, &CMacroCommandSet::InsertLineBreaks},           // insert line breaks
    Entry{433, &CMacroCommandSet::InsertText},                 // insert text
    Entry{434, &CMacroCommandSet::SetWritingDirection},        // set writing direction
    Entry{435, &CMacroCommandSet::GetCoordinateWindowShown},   // GetCoordinateWindowShown
    Entry{436, &CMacroCommandSet::IsReferenceEditing},         // is reference-figure editing on
    Entry{437, &CMacroCommandSet::GetLayoutSubMode},           // GetLayoutSubMode
    Entry{438, &CMacroCommandSet::GetMouseButtonState},        // mouse button state
    Entry{442, &CMacroCommandSet::GetDisplayScale},            // GetDisplayScale
    Entry{443, &CMacroCommandSet::IsCaretOnSuperscript},       // is the caret character of class 40
    Entry{444, &CMacroCommandSet::TextFrameNameExists},      // does a text frame of that name exist
    Entry{447, &CMacroCommandSet::JoinFigures},              // join figures
    Entry{449, &CMacroCommandSet::ShowPageAtPoint},          // show a page and a point
    Entry{450, &CMacroCommandSet::ShowLastPageWithFigures},  // jump to the last page with figures
    Entry{451, &CMacroCommandSet::StepCaretByCode<2>},       // caret step code 2
    Entry{452, &CMacroCommandSet::ShowFirstPageWithFigures},  // jump to the first page with figures
    Entry{453, &CMacroCommandSet::StepCaretByCode<1>},        // caret step code 1
    Entry{454, &CMacroCommandSet::MoveCaretToLineColumn},     // move caret to line and column
    Entry{459, &CMacroCommandSet::SetLayoutSubMode},          // SetLayoutSubMode
    Entry{460, &CMacroCommandSet::TurtleTurnBack},            // turtle turn the other way
    Entry{461, &CMacroCommandSet::CreateLine},                // create line
    Entry{462, &CMacroCommandSet::SetInputLineAttributes},    // SetInputLineAttributes
    Entry{464,
          &CMacroCommandSet::SetEditorLineSpacing},     // set the editor value of text command 5031
    Entry{466, &CMacroCommandSet::SetInputLineStyle},   // SetInputLineStyle
    Entry{467, &CMacroCommandSet::SetInputLineWeight},  // SetInputLineWeight
    Entry{468, &CMacroCommandSet::CreatePolyline},      // create polyline
    Entry{471, &CMacroCommandSet::SetPaneLink},         // SetPaneLink
    Entry{472, &CMacroCommandSet::LoadDocument},        // Load
    Entry{474, &CMacroCommandSet::LoadDocumentFormat},  // LoadFormat
    Entry{475, &CMacroCommandSet::RunFixedDocumentCommand<475>},  // document command 6027
    Entry{481, &CMacroCommandSet::NewBezier},                     // NewBezier
    Entry{482, &CMacroCommandSet::NewCircle},                     // NewCircle
    Entry{483, &CMacroCommandSet::MakeAssistLineFigure},          // MakeAssistLineFigure
    Entry{485, &CMacroCommandSet::NewPoint},                      // NewPoint
    Entry{486, &CMacroCommandSet::NewEllipse},                    // NewEllipse
    Entry{487, &CMacroCommandSet::NewComposite},                  // NewComposite
    Entry{488, &CMacroCommandSet::NewLine},                       // NewLine
    Entry{489, &CMacroCommandSet::NewPolyline},                   // NewPolyline
    Entry{490, &CMacroCommandSet::CreateTextFrame},               // create a text frame
    Entry{492, &CMacroCommandSet::GetSelectedFigureArea},         // area of the selected figure
    Entry{494, &CMacroCommandSet::GetSelectedFigureLength},       // length of the selected figure
    Entry{496, &CMacroCommandSet::SetMeasureLineKind},            // measure-line kind
    Entry{500, &CMacroCommandSet::CreateAngleMeasureLine},        // create measure line type 5
    Entry{501, &CMacroCommandSet::SetMeasureArrows},              // MLineSetup arrows
    Entry{502, &CMacroCommandSet::CreateDiameterMeasureLine},     // create measure line type 3
    Entry{503, &CMacroCommandSet::CreateDistanceMeasureLine},     // create measure line type 15
    Entry{504, &CMacroCommandSet::CreateSerialHorizontalMeasureLine},  // create measure line type 9
    Entry{505,
          &CMacroCommandSet::CreateParallelHorizontalMeasureLine},    // create measure line type 12
    Entry{506, &CMacroCommandSet::CreateLeaderMeasureLine},           // create measure line type 7
    Entry{507, &CMacroCommandSet::SetMeasureLines},                   // MLineSetup lines
    Entry{508, &CMacroCommandSet::CreateSerialObliqueMeasureLine},    // create measure line type 11
    Entry{509, &CMacroCommandSet::CreateParallelObliqueMeasureLine},  // create measure line type 14
    Entry{510, &CMacroCommandSet::CreateRadiusMeasureLine},           // create measure line type 4
    Entry{511, &CMacroCommandSet::CreateArcMeasureLine},              // create measure line type 8
    Entry{512, &CMacroCommandSet::SetMeasureGeometry},                // MLineSetup geometry
    Entry{513, &CMacroCommandSet::SetMeasureUnits},                   // MLineSetup units
    Entry{514, &CMacroCommandSet::SetMeasureCharacters},              // MLineSetup characters
    Entry{515, &CMacroCommandSet::SetMeasureTolerance},               // MLineSetup tolerance
    Entry{516, &CMacroCommandSet::CreateSerialVerticalMeasureLine},   // create measure line type 10
    Entry{517,
          &CMacroCommandSet::CreateParallelVerticalMeasureLine},  // create measure line type 13
    Entry{518, &CMacroCommandSet::MirrorSelection},               // mirror selection
    Entry{522, &CMacroCommandSet::HideMouseCursor},               // hide the mouse cursor
    Entry{523, &CMacroCommandSet::ShowMouseCursor},               // show the mouse cursor
    Entry{524, &CMacroCommandSet::MoveSelectionToPoint},          // move selection to a point
    Entry{526, &CMacroCommandSet::MoveMouseCursor},            // move the mouse cursor to a point
    Entry{527, &CMacroCommandSet::MovePages},                  // move pages
    Entry{531, &CMacroCommandSet::ChangeFigurePlanes},         // change figure planes
    Entry{533, &CMacroCommandSet::MoveReferenceRange},         // move a range of reference figures
    Entry{535, &CMacroCommandSet::ShowFigurePosition},         // ShowFigurePosition
    Entry{539, &CMacroCommandSet::ShowNextPage},               // next page
    Entry{540, &CMacroCommandSet::MoveToNextTextFrame},        // MoveToTextFrame
    Entry{541, &CMacroCommandSet::InsertOleObject},            // InsertOleObject
    Entry{543, &CMacroCommandSet::PasteToFit},                 // PasteToFit
    Entry{546, &CMacroCommandSet::SetPasteFitOptions},         // SetPasteFitOptions
    Entry{550, &CMacroCommandSet::OpenTextFrameByNumber},      // open text frame by number
    Entry{551, &CMacroCommandSet::OpenTextFrameByName},        // open text frame by name
    Entry{552, &CMacroCommandSet::NoOperation<552>},           // no operation
    Entry{555, &CMacroCommandSet::HandDisplayDefaultsToHost},  // hand background and zoom defaults
                                                               // to the host
    Entry{557, &CMacroCommandSet::SetCurrentPage},             // set current page
    Entry{558, &CMacroCommandSet::SetPageJumpModeSetting},     // set PageJumpMode
    Entry{
        559,
        &CMacroCommandSet::CreateParallelogram},  // special figure kind 3 (two points, two angles)
    Entry{566, &CMacroCommandSet::PasteClipboard},        // paste
    Entry{568, &CMacroCommandSet::SetInputLineColor},     // SetInputLineColor
    Entry{570, &CMacroCommandSet::TurtlePenDown},         // turtle pen down
    Entry{571, &CMacroCommandSet::TurtlePenUp},           // turtle pen up
    Entry{572, &CMacroCommandSet::CreateViewBox},         // special figure kind 12 (three lengths,
                                                          // azimuth, depression)
    Entry{573, &CMacroCommandSet::CreateSlantedCuboid},   // special figure kind 13 (three lengths,
                                                          // cube angles)
    Entry{574, &CMacroCommandSet::CreateObliqueBox},      // special figure kind 14
    Entry{575, &CMacroCommandSet::SetPlaneName},          // set plane name
    Entry{576, &CMacroCommandSet::SetPerPagePlanes},      // set PageRegist
    Entry{578, &CMacroCommandSet::SetSnapSettings},       // SetSnapSettings
    Entry{579, &CMacroCommandSet::CreateRegularPolygon},  // create regular polygon
    Entry{582, &CMacroCommandSet::ShowPreviousPage},      // previous page
    Entry{583, &CMacroCommandSet::MoveToPreviousTextFrame},  // move to the previous text frame
    Entry{584, &CMacroCommandSet::CreatePrism},              // special figure kind 15 (prism sides)
    Entry{587, &CMacroCommandSet::SelectFiguresByNumber},    // select figures by number
    Entry{588, &CMacroCommandSet::CreatePyramid},            // special figure kind 16 (prism sides)
    Entry{591, &CMacroCommandSet::CompleteRangeSelection},   // complete the range selection
    Entry{592, &CMacroCommandSet::BeginRangeSelection},      // begin a range selection
    Entry{593, &CMacroCommandSet::MarkRangeStart},           // mark the range start
    Entry{595, &CMacroCommandSet::RegisterSelectionAsReference},  // register the selection as a
                                                                  // reference figure
    Entry{598, &CMacroCommandSet::AddViewObject},                 // AddViewObject
    Entry{600, &CMacroCommandSet::RedrawTargetPane},              // redraw the target pane
    Entry{601, &CMacroCommandSet::RedrawAllPanes},                // redraw all panes
    Entry{602, &CMacroCommandSet::RedrawPageRegion},              // redraw a region of a page
    Entry{604, &CMacroCommandSet::RegisterEditedReference},  // register the edited reference figure
    Entry{605, &CMacroCommandSet::SetEditRegion},            // set the edit region
    Entry{612, &CMacroCommandSet::ReplaceText},              // ReplaceText
    Entry{614, &CMacroCommandSet::SelectFromStartMark},      // select from the start mark
    Entry{615, &CMacroCommandSet::TurtleTurn},               // turtle turn
    Entry{616, &CMacroCommandSet::RotateSelection},          // rotate selection
    Entry{618, &CMacroCommandSet::SetCorners},               // chamfer or round corners
    Entry{627, &CMacroCommandSet::SaveArea},                 // SaveArea
    Entry{629, &CMacroCommandSet::SaveDxf},                  // SaveDxf
    Entry{631, &CMacroCommandSet::SaveDocumentAs},           // SaveAs
    Entry{633, &CMacroCommandSet::SavePage},                 // SavePage
    Entry{635, &CMacroCommandSet::SaveReferFig},             // SaveReferFig
    Entry{637, &CMacroCommandSet::SaveText},                 // SaveText
    Entry{639, &CMacroCommandSet::SetDisplayScale},          // SetDisplayScale
    Entry{640, &CMacroCommandSet::SetDraftModeSetting},      // set DraftMode
    Entry{641, &CMacroCommandSet::ScrollDown},               // scroll down
    Entry{642, &CMacroCommandSet::ScrollHome},               // scroll home
    Entry{643, &CMacroCommandSet::ScrollLeft},               // scroll left
    Entry{644, &CMacroCommandSet::ScrollRight},              // scroll right
    Entry{645, &CMacroCommandSet::ScrollUp},                 // scroll up
    Entry{646, &CMacroCommandSet::SetSearchOptions},         // SetSearchOptions
    Entry{647, &CMacroCommandSet::FindText},                 // FindText
    Entry{649, &CMacroCommandSet::GetSearchStateFlag},       // GetSearchStateFlag
    Entry{650, &CMacroCommandSet::SelectAllOnActivePage},  // select all figures of the active page
    Entry{651, &CMacroCommandSet::SetSelectAperture},      // set pick aperture
    Entry{653, &CMacroCommandSet::SelectByMethod},         // select by the selection method
    Entry{655, &CMacroCommandSet::NoTextOperation<655>},   // (no operation)
    Entry{657, &CMacroCommandSet::CheckSelectionOption},   // selection option
    Entry{658, &CMacroCommandSet::SetSelectMethod},        // set selection method
    Entry{659, &CMacroCommandSet::SetSelectOneObject},     // set one-object selection
    Entry{663, &CMacroCommandSet::SetSelectPlanes},        // set select planes
    Entry{664, &CMacroCommandSet::SetSelectPriority},      // set selection priority
    Entry{665, &CMacroCommandSet::SetSelectionRestriction},   // set the selection restriction by
                                                              // figure kinds
    Entry{666, &CMacroCommandSet::SetPenPosition},            // SetPenPosition
    Entry{667, &CMacroCommandSet::TurtleSetHeading},          // turtle set heading
    Entry{668, &CMacroCommandSet::TurtleMoveTo},              // turtle move to
    Entry{669, &CMacroCommandSet::RepeatCopy},                // repeated copy
    Entry{671, &CMacroCommandSet::ShowTurtle},                // show turtle
    Entry{672, &CMacroCommandSet::SwitchSlideEffect},         // slide effect on or off
    Entry{674, &CMacroCommandSet::SetSlideBackgroundColour},  // slide background colour
    Entry{676, &CMacroCommandSet::SetSlideWallpaper},         // slide wallpaper picture
    Entry{677, &CMacroCommandSet::SetSlideGradation},         // slide background gradation
    Entry{678, &CMacroCommandSet::SetSlideBackgroundKind},    // slide background kind
    Entry{679, &CMacroCommandSet::SetSlideEffectByName},      // slide effect by name
    Entry{680, &CMacroCommandSet::LeaveSlideShow},            // leave slide mode
    Entry{681, &CMacroCommandSet::SetSlideMarker},            // slide marker
    Entry{682, &CMacroCommandSet::EnterSlideShow},            // enter slide mode
    Entry{683, &CMacroCommandSet::SetSnapAngle},              // SetSnapAngle
    Entry{684, &CMacroCommandSet::CreateSmoothCurve},         // create smooth curve through points
    Entry{687, &CMacroCommandSet::SplitActivePane},           // SplitPane
    Entry{688, &CMacroCommandSet::RemoveCorners},             // remove chamfer or rounding
    Entry{690, &CMacroCommandSet::StepCaretByCode<5>},        // caret step code 5
    Entry{693, &CMacroCommandSet::MoveRectangleFigures},      // move the figures of a rectangle
    Entry{695, &CMacroCommandSet::SetSuperscriptKind},        // text command 5028 with value
    Entry{699, &CMacroCommandSet::InsertTabs},                // insert tabs
    Entry{700, &CMacroCommandSet::BeginDrawOnly},             // BeginDrawOnly
    Entry{701, &CMacroCommandSet::SetTextFrameName},          // name the open text frame
    Entry{702, &CMacroCommandSet::SetParagraphSpacing},       // set paragraph spacing
    Entry{704, &CMacroCommandSet::SetTextFrameStyle},         // set text-frame style
    Entry{706, &CMacroCommandSet::CheckTextEditing},          // text editing check only
    Entry{711, &CMacroCommandSet::ApplyTransparency},         // set transparency and apply it
    Entry{713, &CMacroCommandSet::UndoOrRedo},                // undo or redo
    Entry{714, &CMacroCommandSet::ClearProtectionMark},       // clear the protection mark
    Entry{717, &CMacroCommandSet::RecallViewObject},          // RecallViewObject
    Entry{746, &CMacroCommandSet::GetDesktop},                // GetDesktop
    Entry{768, &CMacroCommandSet::SetAssistLineDefaults},     // SetAssistLineDefaults
    Entry{1082, &CMacroCommandSet::RunFixedDocumentCommand<1082>},  // document command 2064
    Entry{1097, &CMacroCommandSet::SetBottomOrnament},              // set bottom ornament
    Entry{1098, &CMacroCommandSet::SetTopOrnament},                 // set top ornament
    Entry{1102, &CMacroCommandSet::SetPrintMargins},                // set margins
    Entry{1103, &CMacroCommandSet::SetPageNumbering},  // set page numbering start and print options
    Entry{1104, &CMacroCommandSet::SetPageNumberPosition},  // set page number position
    Entry{1105, &CMacroCommandSet::SetDocumentPaper},       // set document paper
    Entry{1319,
          &CMacroCommandSet::ChoosePrintPaper},  // choose paper and reduction for paper printing
    Entry{1336, &CMacroCommandSet::TakeInteriorFromChange},  // TakeInteriorFromChange
    Entry{1387, &CMacroCommandSet::GetCaretPosition},        // get caret position
    Entry{1393, &CMacroCommandSet::GetCharSpacing},          // get character spacing
    Entry{1422, &CMacroCommandSet::GetBottomOrnament},       // get bottom ornament
    Entry{1423, &CMacroCommandSet::GetTopOrnament},          // get top ornament
    Entry{1425, &CMacroCommandSet::GetPrintMargins},         // get margins
    Entry{1426, &CMacroCommandSet::GetDocumentFileName},     // GetDocumentFileName
    Entry{1427, &CMacroCommandSet::GetPageNumbering},  // get page numbering start and print options
    Entry{1428, &CMacroCommandSet::GetPageNumberPosition},  // get page number position
    Entry{1429, &CMacroCommandSet::GetDocumentPaper},       // get document paper
    Entry{1441, &CMacroCommandSet::SetDesktop},             // SetDesktop
    Entry{1447, &CMacroCommandSet::GetPointSetPoints},      // GetPointSetPoints
    Entry{1448, &CMacroCommandSet::NewPointSet},            // NewPointSet
    Entry{1463, &CMacroCommandSet::GetLastSearchText},      // GetLastSearchText
    Entry{1514, &CMacroCommandSet::CreateRailLine},         // rail line
    Entry{1517, &CMacroCommandSet::CreateBlockArrow<18>},   // special arrow kind 18
    Entry{1518, &CMacroCommandSet::CreateBlockArrow<20>},   // special arrow kind 20
    Entry{1519, &CMacroCommandSet::CreateBlockArrow<17>},   // special arrow kind 17
    Entry{1520, &CMacroCommandSet::CreateBlockArrow<19>},   // special arrow kind 19
    Entry{1521, &CMacroCommandSet::CreateBlockArrow<21>},   // special arrow kind 21
    Entry{1528, &CMacroCommandSet::CreateRhombus},          // special figure kind 5
    Entry{1529, &CMacroCommandSet::CreateTrapezoid},  // special figure kind 4 (trapezoid ratio)
    Entry{1530, &CMacroCommandSet::CreateSpiral},     // spiral
    Entry{1532, &CMacroCommandSet::CreateCross},      // special figure kind 6 (cross ratios)
    Entry{1533, &CMacroCommandSet::CreateStar},       // star
    Entry{1534, &CMacroCommandSet::CreateBlockArrow<22>},  // special arrow kind 22
    Entry{1535, &CMacroCommandSet::CreateParallelLines},   // parallel lines
    Entry{1540,
          &CMacroCommandSet::SelectByMethodExtended},    // select by the selection method, extended
    Entry{1841, &CMacroCommandSet::PrintPages},          // print
    Entry{1844, &CMacroCommandSet::PrintOnChosenPaper},  // print on the chosen paper
    Entry{1850, &CMacroCommandSet::PrintRegion},         // print a region
    Entry{1871, &CMacroCommandSet::OldMacroPrintRequest},   // old-macro request 15
    Entry{1901, &CMacroCommandSet::RenameReferenceFigure},  // rename a reference figure
};
static_assert(kCommands.size() == CMacroCommandSet::kCommandCount);

}  // namespace

const CMacroCommandSet::CommandEntry* CMacroCommandSet::FindCommand(int32_t number) {
  auto found = std::lower_bound(kCommands.begin(), kCommands.end(), number,
                                [](const Entry& e, int32_t n) { return e.number < n; });
  return found != kCommands.end() && found->number == number ? &*found : nullptr;
}

const CMacroCommandSet::CommandEntry* CMacroCommandSet::CommandTable() { return kCommands.data(); }
