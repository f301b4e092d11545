// A small triangle-mesh toolkit for modelling the show's objects in code.
#pragma once

#include <array>
#include <functional>
#include <vector>

namespace content {

struct Vec3 {
    double X = 0, Y = 0, Z = 0;
};
Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(Vec3 a, double s);
double Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);
double Length(Vec3 a);
Vec3 Normalised(Vec3 a);

struct Vec2 {
    double X = 0, Y = 0;
};

// A 3x3 matrix, rows first; applied to column vectors.
struct Mat3 {
    std::array<double, 9> M{1, 0, 0, 0, 1, 0, 0, 0, 1};
};
Vec3 operator*(const Mat3& m, Vec3 v);
Mat3 operator*(const Mat3& a, const Mat3& b);
Mat3 Transposed(const Mat3& m);
// Rotations by Angle radians, in the same sense as the show's rotation of objects:
// about x, +y turns towards +z; about y, +z turns towards +x; about z, +x turns towards +y.
Mat3 RotationX(double angle);
Mat3 RotationY(double angle);
Mat3 RotationZ(double angle);
// The show's full turn of an object: about x first, then y, then z (angles in radians).
Mat3 ObjectRotation(double angleX, double angleY, double angleZ);

using Face = std::array<int, 3>;

// Vertices and triangles. A face (a, b, c) faces the side its normal (b - a) x (c - a)
// points to; closed meshes keep those normals pointing outwards.
struct Mesh {
    std::vector<Vec3> Vertices;
    std::vector<Face> Faces;
};

int AddVertex(Mesh& mesh, Vec3 position);
void AddTriangle(Mesh& mesh, int a, int b, int c);
// Two triangles (a, b, c) and (a, c, d); the quad runs a, b, c, d around its front.
void AddQuad(Mesh& mesh, int a, int b, int c, int d);
void Append(Mesh& into, const Mesh& part);
// Every vertex moved to Matrix x v + Offset (a proper rotation keeps the winding).
Mesh Transformed(const Mesh& mesh, const Mat3& matrix, Vec3 offset = {});
Vec3 FaceNormal(const Mesh& mesh, const Face& face); // not normalised; length = 2 x area
Vec3 FaceCentre(const Mesh& mesh, const Face& face);

// Merges vertices closer than Tolerance and drops faces that lose a corner by it.
Mesh Welded(const Mesh& mesh, double tolerance);
// Splits every triangle into four at its edge midpoints (shared midpoints stay shared).
Mesh Subdivided(const Mesh& mesh);
// Splits edges longer than MaxLength at their midpoints, with both faces that share each,
// until none is left; a closed mesh stays closed.
void SplitLongEdges(Mesh& mesh, double maxLength);

// Extrudes simple polygons of the xy plane (corners in either order) between z = ZBack and
// z = ZFront (> ZBack), the front cap facing +z. Polygons that share edges (same end points) form
// one cap; walls are built on the cap's outline only, so pieces can be joined into shapes with
// holes.
Mesh ExtrudePolygons(const std::vector<std::vector<Vec2>>& polygons, double zBack, double zFront);

// One cross-section of a swept tube: centre, the two half-widths along the frame's normal
// and binormal, and an extra turn of the section about the path (radians).
struct SweepRing {
    Vec3 Centre;
    double RadiusN = 1;
    double RadiusB = 1;
    double Twist = 0;
};
// Sweeps elliptical sections of Sides corners along the rings' centres. The first normal is
// Up made perpendicular to the path; later ones follow by parallel transport. A closed loop
// joins the last ring to the first (the frame's turn round the loop is spread evenly);
// otherwise each end is closed by a cone to a point CapStart before the first ring and
// CapEnd beyond the last, along the path (0 gives a flat cap).
Mesh Sweep(const std::vector<SweepRing>& rings, int sides, Vec3 up, bool closedLoop,
           double capStart = 0, double capEnd = 0);
// Turns a profile of (radius, height) points about the y axis (height along y); the ends
// close at the axis.
Mesh Revolve(const std::vector<Vec2>& profile, int sides);

// Reorders faces by ascending Key (stable), for drawing in file order, far parts first.
void SortFaces(Mesh& mesh, const std::function<double(const Mesh&, const Face&)>& key);
// Moves face Index to the end of the list.
void MoveFaceLast(Mesh& mesh, size_t index);
// Index of the face of smallest area among those Accept allows (all when empty).
size_t SmallestFace(const Mesh& mesh, const std::function<bool(const Mesh&, const Face&)>& accept);

// Bounds and fitting.
double MaxRadius(const Mesh& mesh);
// Moves the bounding box's centre to the origin.
void Centre(Mesh& mesh);
// Scales uniformly about the origin so that no vertex lies farther than Radius.
void FitRadius(Mesh& mesh, double radius);

} // namespace content
