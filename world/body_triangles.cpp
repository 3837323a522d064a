// The triangles of a body, lit per vertex or (faceted) per face, with the
// diffuse map's coordinates. They go to OpenGL as one vertex array per pass.
#include "world/body.h"
#include "world/material.h"

#include "platform/gl.h"


namespace {

struct MapCoordinate {
    float s, t;
};

// A corner whose texture vertex the body lacks takes (0, 0) before scale
// and offset, instead of reading outside the array.
MapCoordinate mapCoordinate(const Body& body, int32_t textureVertex, const TextureMap& map) {
    TextureVertex tv;
    if (textureVertex >= 0 && textureVertex < body.textureVertexCount) tv = body.textureVertices[textureVertex];
    return {tv.u * map.uScale + map.uOffset, tv.v * map.vScale + map.vOffset};
}

void buildTriangleArray(Body& body, const Material& m) {
    TriangleArray& array = body.triangles;
    if (array.cornerCount != 3 * body.faceCount) {
        array.cornerCount = 3 * body.faceCount;
        array.corners = std::make_unique<TriangleCorner[]>(size_t(array.cornerCount));
    }
    TriangleCorner* corner = array.corners.get();
    for (int32_t i = 0; i < body.faceCount; ++i) {
        const Face& face = body.faces[i];
        for (int k = 0; k < 3; ++k, ++corner) {
            const Vertex& v = body.vertices[face.vertexIndices[k]];
            const Vec3& normal = m.faceted ? face.normal : v.normal;
            MapCoordinate st{0.0f, 0.0f};
            if (m.hasDiffuseMap) st = mapCoordinate(body, face.textureVertexIndices[k], *m.diffuseMap);
            *corner = {{v.position.x, v.position.y, v.position.z}, {normal.x, normal.y, normal.z}, {st.s, st.t}};
        }
    }
    array.material = &m;
    array.reverse = m.twoSided;
}

// Afterwards the current normal and texture coordinate are those of the last
// corner, as if the corners had been sent one by one.
void drawTriangleArray(const TriangleArray& array, bool textured) {
    if (array.cornerCount == 0) return;
    const TriangleCorner* corners = array.corners.get();
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(TriangleCorner), corners->position);
    glNormalPointer(GL_FLOAT, sizeof(TriangleCorner), corners->normal);
    if (textured) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, sizeof(TriangleCorner), corners->texCoord);
    }
    glDrawArrays(GL_TRIANGLES, 0, array.cornerCount);
    glPopClientAttrib();
    const TriangleCorner& last = corners[array.cornerCount - 1];
    glNormal3fv(last.normal);
    if (textured) glTexCoord2fv(last.texCoord);
}

void drawImmediately(Body& body, const Material& m) {
    body.computeNormals(m.twoSided);
    glBegin(GL_TRIANGLES);
    for (int32_t i = 0; i < body.faceCount; ++i) {
        const Face& face = body.faces[i];
        glNormal3f(face.normal.x, face.normal.y, face.normal.z);
        for (int k = 0; k < 3; ++k) {
            const Vertex& v = body.vertices[face.vertexIndices[k]];
            if (!m.faceted) glNormal3f(v.normal.x, v.normal.y, v.normal.z);
            if (m.hasDiffuseMap) {
                MapCoordinate st = mapCoordinate(body, face.textureVertexIndices[k], *m.diffuseMap);
                glTexCoord2f(st.s, st.t);
            }
            glVertex3f(v.position.x, v.position.y, v.position.z);
        }
    }
    glEnd();
}

}  // namespace

void Body::drawTriangles(TriangleSubmission submission) {
    if (!material) return;
    const Material& m = *material;
    if (m.twoSided) glDisable(GL_CULL_FACE);
    if (submission == TriangleSubmission::vertexByVertex) {
        drawImmediately(*this, m);
    } else {
        if (triangles.material != &m || triangles.reverse != m.twoSided) {
            computeNormals(m.twoSided);
            buildTriangleArray(*this, m);
        }
        drawTriangleArray(triangles, m.hasDiffuseMap);
    }
    if (m.twoSided) glEnable(GL_CULL_FACE);
}
