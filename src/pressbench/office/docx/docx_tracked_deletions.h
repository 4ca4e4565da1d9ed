#pragma once
// Shows a DOCX part as it reads after its tracked changes: content moved
// away is removed, deleted paragraphs, rows and tables disappear, and a
// paragraph whose mark was deleted joins the paragraph after it. Bookmarks
// and comment anchors are kept so links and comments still find their
// targets.

class THtXMLNode;
class TDOCXDocument;

// For a part whose root is "w:document" (its "w:body"), "w:hdr" or "w:ftr";
// other parts are left alone. Any error ends the cleanup quietly.
void RemoveTrackedDeletions(THtXMLNode* Root, TDOCXDocument* Document);
